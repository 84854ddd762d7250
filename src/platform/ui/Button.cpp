/*
 * Turns the pointer hooks delivered by UiInput into the button's event lists. A press must pass
 * acceptsInput before it sets held_, plays the canvas press sound and fires onPointerDown; a
 * release depends on held_ alone. The click comes after the release and is checked afresh, so an
 * onPointerUp listener that clears interactable also stops onClick.
 */
#include "platform/ui/Button.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace dig {

bool Button::acceptsInput() const {
    if (!interactable || !activeAndEnabled()) return false;
    // The walk starts at the button's own object, so a CanvasGroup beside the button counts too.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* g = t->object().getComponent<CanvasGroup>(); g && g->activeAndEnabled() && !g->interactable)
            return false;
    return true;
}

void Button::pointerPressed(const PointerEvent&) {
    if (!acceptsInput()) return;
    held_ = true;
    Canvas::playPressSound(*this);
    onPointerDown.invoke(runtime().log());
}

void Button::pointerReleased(const PointerEvent&) {
    // A button that went non-interactable while held still hears the lift, so a hold always ends.
    if (!held_) return;
    // Cleared before the listeners run, so they already see held() as false.
    held_ = false;
    onPointerUp.invoke(runtime().log());
}

void Button::pointerClicked(const PointerEvent&) {
    if (!acceptsInput()) return;
    onClick.invoke(runtime().log());
}

DIG_REGISTER_TYPE(Button, t) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("onPointerDown", &Button::onPointerDown);
    t.field("onPointerUp", &Button::onPointerUp);
    t.method("setInteractable", &Button::setInteractable);
}

} // namespace dig
