#pragma once
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace dig {

/// Keys that drive the same named axes as the on-screen controls, for desktop players. Each binding
/// holds an axis at -1 or +1 while its key is down; when its keys are let go the axis returns to 0 once,
/// so a finger on a touch control keeps working alongside. Several machines share keys (only the machine
/// being driven reads its axes).
class KeyboardMap : public Service {
public:
    /// One axis with the keys that push it down and up, and what it does (for the help text).
    struct Binding {
        std::string axis;
        std::string negativeKey;
        std::string positiveKey;
        std::string meaning;
    };

    /// A key that holds an on-screen button (HoldButton::key), listed in the help only.
    struct ButtonKey {
        std::string key;
        std::string meaning;
    };

    /// Made by runtime.service<KeyboardMap>() with the default map.
    explicit KeyboardMap(Runtime& runtime);

    /// The desktop map: drive with W A S D or the arrows, work the arms with J L, I K, U O and N M.
    [[nodiscard]] static std::vector<Binding> defaults();
    /// The keys the machines' hold buttons answer to (the rope, slewing and rod buttons use the axis keys).
    [[nodiscard]] static std::vector<ButtonKey> buttonKeys();
    /// Replaces the map.
    void setBindings(std::vector<Binding> bindings);
    /// The map in use.
    [[nodiscard]] const std::vector<Binding>& bindings() const { return bindings_; }
    /// The map as short lines for the pause panel ("W / S  drive forward and back").
    [[nodiscard]] std::vector<std::string> helpLines() const;

    /// Writes the axes of held keys (frame step 2).
    void sampleInput() override;

private:
    std::vector<Binding> bindings_;
    std::vector<std::string> drivenAxes_; // axes a key held last frame
};

} // namespace dig
