#pragma once
#include "platform/core/Component.h"
#include "platform/data/EventList.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

/// A pressable element. While interactable (and while no CanvasGroup above it says otherwise) it fires
/// `onPointerDown` when a finger lands, `onPointerUp` when it lifts, and `onClick` for a tap (a release
/// on the button that did not slide away). Switching the component off makes it ignore every press.
class Button : public Component, public PointerReceiver {
public:
    bool interactable = true;
    EventList onClick;
    EventList onPointerDown;
    EventList onPointerUp;

    void switchedOff() override { held_ = false; }
    void pointerPressed(const PointerEvent& e) override;
    void pointerReleased(const PointerEvent& e) override;
    void pointerClicked(const PointerEvent& e) override;

    void setInteractable(bool on) { interactable = on; }
    /// Takes presses now: interactable, switched on, and every CanvasGroup above lets input through.
    [[nodiscard]] bool acceptsInput() const;
    /// A finger is on the button (for the pressed look).
    [[nodiscard]] bool held() const { return held_; }

private:
    bool held_ = false;
};

} // namespace dig
