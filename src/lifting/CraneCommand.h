#pragma once
#include "platform/core/fwd.h"

namespace dig::cranes {

/// A direction value moves a crane part only when it is exactly -1 or +1; any other value holds still.
[[nodiscard]] constexpr bool moving(int direction) {
    return direction == 1 || direction == -1;
}

/// The tower cranes' rope rule: +1 shortens by `step` unless at or below `shortest`, -1 lengthens unless
/// at or above `longest` (limits tested before the change). Returns true when `length` changed.
bool stepRope(int command, float& length, float step, float shortest, float longest);

/// Sets a rope's or rod's length: its local y scale becomes |length|, x and z stay as they are.
void setLength(Transform& part, float length);

/// Puts `object` at the world position and then the world rotation of `pose`.
void copyPose(Transform& object, const Transform& pose);

} // namespace dig::cranes
