/*
 * Merges fingers and an optional key into one held state and acts only when that state flips. The
 * handlers note held() before touching pointers_ or keyHeld_, then hand the old value to changed,
 * which compares it with the new one. A second finger on a held button therefore sends nothing.
 */
#include "platform/input/HoldButton.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace dig {

DIG_REGISTER_TYPE(HoldButton, t) {
    t.field("onPress", &HoldButton::onPress);
    t.field("onRelease", &HoldButton::onRelease);
    t.field("axis", &HoldButton::axis);
    t.field("axisValue", &HoldButton::axisValue, {-1, 1});
    t.field("key", &HoldButton::key);
}

bool HoldButton::acceptsInput() const {
    if (!activeAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* g = t->object().getComponent<CanvasGroup>(); g && g->activeAndEnabled() && !g->interactable)
            return false;
    return true;
}

void HoldButton::frame() {
    if (key.empty()) return;
    // The key counts as up while input is refused, so a CanvasGroup that stops being interactable
    // ends a key hold.
    const bool down = runtime().service<Keyboard>().isDown(key) && acceptsInput();
    if (down == keyHeld_) return;
    const bool was = held();
    keyHeld_ = down;
    changed(was);
}

void HoldButton::switchedOff() {
    // A control that disappears under a finger lets go, so the machine does not keep moving.
    const bool was = held();
    pointers_.clear();
    keyHeld_ = false;
    changed(was);
}

void HoldButton::pointerPressed(const PointerEvent& e) {
    if (!acceptsInput()) return;
    const bool was = held();
    pointers_.insert(e.pointerId);
    if (!was) Canvas::playPressSound(*this);
    changed(was);
}

void HoldButton::pointerReleased(const PointerEvent& e) {
    const bool was = held();
    // There is no acceptsInput check, since a finger must be able to let go after the button stops
    // taking presses.
    pointers_.erase(e.pointerId);
    changed(was);
}

void HoldButton::changed(bool wasHeld) {
    const bool now = held();
    if (now == wasHeld) return;
    // The axis is written before the event fires, so a handler that reads it gets the new value.
    if (!axis.empty()) runtime().service<InputAxes>().setAxis(axis, now ? axisValue : 0.0f);
    (now ? onPress : onRelease).invoke(runtime().log());
}

} // namespace dig
