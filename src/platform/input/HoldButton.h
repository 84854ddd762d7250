#pragma once
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/EventList.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

/// An on-screen button that acts for as long as it is held: `onPress` fires when the first finger lands
/// (or `key` goes down), `onRelease` when the last one lifts, even if the finger slid off the button. While
/// held it also holds the named `axis` at `axisValue`. Hold-to-move pairs are two of these bound to a
/// machine's DownPointerDown / DownPointerUp and UpPointerDown / UpPointerUp.
class HoldButton : public Component, public PointerReceiver {
public:
    EventList onPress;
    EventList onRelease;
    std::string axis;        ///< "" for none
    float axisValue = 1.0f;  ///< -1..1 while held; 0 once released
    std::string key;         ///< keyboard key that holds it too ("" for none)

    void frame() override;
    void switchedOff() override;
    void pointerPressed(const PointerEvent& e) override;
    void pointerReleased(const PointerEvent& e) override;

    /// True while any finger or the key holds it (for the pressed look).
    [[nodiscard]] bool held() const { return !pointers_.empty() || keyHeld_; }
    /// Takes presses: switched on and no CanvasGroup above says otherwise.
    [[nodiscard]] bool acceptsInput() const;

private:
    void changed(bool wasHeld);

    std::set<int> pointers_;
    bool keyHeld_ = false;
};

} // namespace dig
