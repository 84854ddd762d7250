/*
 * Turns the wheel once a frame about each local axis that is switched on.
 */
#include "hauling/WheelMover.h"

#include "platform/data/Reflect.h"

namespace dig {

void WheelMover::frame() {
    // With the defaults this is 10 * 1 = 10 degrees, a full turn in 36 frames.
    const float degrees = turnSpeed * direction;
    if (X) transform().rotate({degrees, 0.0f, 0.0f}, Space::Self);
    if (Y) transform().rotate({0.0f, degrees, 0.0f}, Space::Self);
    if (Z) transform().rotate({0.0f, 0.0f, degrees}, Space::Self);
}

DIG_REGISTER_TYPE(WheelMover, t) {
    t.field("turnSpeed", &WheelMover::turnSpeed, {-10000, 10000});
    t.field("X", &WheelMover::X);
    t.field("Y", &WheelMover::Y);
    t.field("Z", &WheelMover::Z);
    t.field("direction", &WheelMover::direction);
}

} // namespace dig
