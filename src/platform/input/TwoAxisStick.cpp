/*
 * Turns one pointer's position into two axis values and a knob position. A press claims the stick
 * through pointer_, follow() measures the offset from the rectangle's centre and deflection()
 * shapes it, and set() writes the result to the fields, the named axes and the knob together.
 * Release or switching off centres everything again.
 */
#include "platform/input/TwoAxisStick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig {

DIG_REGISTER_TYPE(TwoAxisStick, t) {
    t.field("horizontalAxis", &TwoAxisStick::horizontalAxis);
    t.field("verticalAxis", &TwoAxisStick::verticalAxis);
    t.field("radius", &TwoAxisStick::radius, {1, 10000});
    t.field("deadZone", &TwoAxisStick::deadZone, {0, 0.99});
    t.field("oneAxisAtATime", &TwoAxisStick::oneAxisAtATime);
    t.field("handle", &TwoAxisStick::handle);
}

glm::vec2 TwoAxisStick::deflection(glm::vec2 offset) const {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    // With radius 90 and dead zone 0.15, an offset of (100, 40) clamps to (1, 0.44), and
    // oneAxisAtATime then leaves (1, 0); equal deflections favour the horizontal.
    glm::vec2 v = glm::clamp(offset / radius, glm::vec2(-1.0f), glm::vec2(1.0f));
    for (int i = 0; i < 2; ++i)
        if (std::abs(v[i]) < deadZone) v[i] = 0.0f;
    if (oneAxisAtATime) {
        if (std::abs(v.x) >= std::abs(v.y)) v.y = 0.0f;
        else v.x = 0.0f;
    }
    return v;
}

void TwoAxisStick::set(glm::vec2 v) {
    x_ = v.x;
    y_ = v.y;
    auto& axes = runtime().service<InputAxes>();
    if (!horizontalAxis.empty()) axes.setAxis(horizontalAxis, v.x);
    if (!verticalAxis.empty()) axes.setAxis(verticalAxis, v.y);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = v * radius;
}

void TwoAxisStick::follow(const PointerEvent& e) {
    const auto* own = getComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 centre = UiLayout::rectOf(*own).centre();
    set(deflection(UiLayout::screenToCanvas(e.position) - centre));
}

void TwoAxisStick::switchedOff() {
    // Only a held stick writes zeros, so switching off an idle one leaves axes driven from
    // elsewhere alone.
    if (pointer_ >= 0) set(glm::vec2(0.0f));
    pointer_ = -1;
}

void TwoAxisStick::pointerPressed(const PointerEvent& e) {
    // The first finger keeps the stick; later ones are ignored until it lifts.
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    follow(e);
}

void TwoAxisStick::dragged(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e);
}

void TwoAxisStick::pointerReleased(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    set(glm::vec2(0.0f));
}

} // namespace dig
