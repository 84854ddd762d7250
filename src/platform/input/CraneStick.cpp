/*
 * Turns a finger's offset from the stick's centre into a full push along a single axis. A press
 * claims the stick for one pointer; that press and its later drags run through follow, deflection
 * and set, which updates the stored value, the named axes and the knob together. Lifting that
 * pointer or switching the stick off writes zeros, because an axis keeps its last value until it
 * is set again.
 */
#include "platform/input/CraneStick.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig {

DIG_REGISTER_TYPE(CraneStick, t) {
    t.field("horizontalAxis", &CraneStick::horizontalAxis);
    t.field("verticalAxis", &CraneStick::verticalAxis);
    t.field("radius", &CraneStick::radius, {1, 10000});
    t.field("snapFrom", &CraneStick::snapFrom, {0, 1});
    t.field("handle", &CraneStick::handle);
}

glm::vec2 CraneStick::deflection(glm::vec2 offset) const {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    const glm::vec2 v = offset / radius;
    // An axis with no name cannot win the push.
    const float x = horizontalAxis.empty() ? 0.0f : v.x;
    const float y = verticalAxis.empty() ? 0.0f : v.y;
    // A tie goes to the horizontal axis, so an exact diagonal still gives one push.
    const bool alongX = std::abs(x) >= std::abs(y);
    const float push = alongX ? x : y;
    // With radius 90 and snapFrom 0.35, a push of 30 units is 0.33 and reads 0; 36 units is 0.4
    // and reads 1.
    if (std::abs(push) < snapFrom) return glm::vec2(0.0f);
    const float full = push > 0.0f ? 1.0f : -1.0f;
    return alongX ? glm::vec2(full, 0.0f) : glm::vec2(0.0f, full);
}

void CraneStick::set(glm::vec2 v) {
    value_ = v;
    auto& axes = runtime().service<InputAxes>();
    if (!horizontalAxis.empty()) axes.setAxis(horizontalAxis, v.x);
    if (!verticalAxis.empty()) axes.setAxis(verticalAxis, v.y);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = v * radius;
}

void CraneStick::follow(const PointerEvent& e) {
    const auto* own = getComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 centre = UiLayout::rectOf(*own).centre();
    set(deflection(UiLayout::screenToCanvas(e.position) - centre));
}

void CraneStick::switchedOff() {
    // An idle stick writes nothing here, so it cannot zero an axis that another control is
    // holding.
    if (pointer_ >= 0) set(glm::vec2(0.0f));
    pointer_ = -1;
}

void CraneStick::pointerPressed(const PointerEvent& e) {
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    follow(e);
}

void CraneStick::dragged(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e);
}

void CraneStick::pointerReleased(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    set(glm::vec2(0.0f));
}

} // namespace dig
