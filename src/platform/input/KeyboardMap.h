#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace dig {

class Component;
class HoldButton;

/// Keys that drive the same named axes as the on-screen controls, for desktop players. Each binding
/// holds an axis at -1 or +1 while its key is down; when its keys are let go the axis returns to 0 once,
/// so a finger on a touch control keeps working alongside. Several machines share keys: an axis that an
/// on-screen control drives follows its keys only while one of its controls is shown, as a finger can only
/// work what is on the screen.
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
    /// The map as short lines for the pause panel ("I / K  boom up and down"): the keys of the controls that
    /// were on the screen a moment ago (every key when the scene has no on-screen controls),
    /// then the keys that tap buttons.
    [[nodiscard]] std::vector<std::string> helpLines() const;
    /// The keys that tap the game's buttons (KeyboardButton), as help lines.
    [[nodiscard]] static std::vector<std::string> tapKeyLines();

    /// Writes the axes of held keys (frame step 2).
    void sampleInput() override;
    /// Notes which controls are on the screen every few frames (a pause panel that puts them away still
    /// names their keys).
    void afterLateFrame() override;

    /// Axes named by the on-screen controls, those of the controls shown, and the shown hold buttons that
    /// answer to a key.
    struct Controls {
        std::set<std::string, std::less<>> named;
        std::set<std::string, std::less<>> shown;
        std::vector<Ref<HoldButton>> keyButtons;
    };
    [[nodiscard]] Controls controlsNow() const;

private:
    void refreshControlList() const;

    std::vector<Binding> bindings_;
    std::vector<std::string> drivenAxes_; // axes a key held last frame
    mutable std::vector<Ref<Component>> controls_; // the scene's sticks and hold buttons
    mutable std::size_t componentsSeen_ = static_cast<std::size_t>(-1);
    static constexpr int kFramesBetweenLooks = 10;
    Controls lastFrame_;
    bool framed_ = false;
    int framesSinceLook_ = 0;
};

} // namespace dig
