/*
 * Maps a finger's offset from the joystick's centre to two analogue axes. The first pointer to
 * press owns the stick until it lifts or the component is switched off. Its moves run through
 * follow, which scales and limits the offset, and set, which updates the stored deflection, the
 * axes and the knob together.
 */
#include "platform/input/Joystick.h"

#include <glm/glm.hpp>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig {

void Joystick::set(float x, float y) {
    x_ = x;
    y_ = y;
    auto& axes = runtime().service<InputAxes>();
    if (!horizontalAxis.empty()) axes.setAxis(horizontalAxis, x);
    if (!verticalAxis.empty()) axes.setAxis(verticalAxis, y);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = glm::vec2(x, y) * radius;
}

void Joystick::follow(const PointerEvent& e) {
    const auto* own = getComponent<RectTransform>();
    if (!own || radius <= 0.0f) return;
    const glm::vec2 centre = UiLayout::rectOf(*own).centre();
    glm::vec2 v = (UiLayout::screenToCanvas(e.position) - centre) / radius;
    const float length = glm::length(v);
    // Past the rim the direction is kept and the length cut to 1: with radius 100, an offset of
    // (120, 160) has length 2 and gives (0.6, 0.8).
    if (length > 1.0f) v /= length;
    // The rest of the range is not rescaled, so the output steps from 0 straight to deadZone.
    if (length < deadZone) v = glm::vec2(0.0f);
    set(v.x, v.y);
}

void Joystick::switchedOff() {
    if (pointer_ >= 0) set(0.0f, 0.0f);
    pointer_ = -1;
}

void Joystick::pointerPressed(const PointerEvent& e) {
    if (pointer_ >= 0) return; // one finger steers
    pointer_ = e.pointerId;
    follow(e);
}

void Joystick::dragStarted(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e);
}

void Joystick::dragged(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e);
}

void Joystick::pointerReleased(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    set(0.0f, 0.0f);
}

DIG_REGISTER_TYPE(Joystick, t) {
    t.field("horizontalAxis", &Joystick::horizontalAxis);
    t.field("verticalAxis", &Joystick::verticalAxis);
    t.field("radius", &Joystick::radius, {1, 10000});
    t.field("deadZone", &Joystick::deadZone, {0, 0.99});
    t.field("handle", &Joystick::handle);
}

} // namespace dig
