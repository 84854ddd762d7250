#pragma once
#include "platform/core/fwd.h"

namespace dig::joints {

/// Which local Euler component a joint turns about.
enum class EulerAxis { X = 0, Y = 1, Z = 2 };

/// A local Euler component in degrees (0..360) as a signed angle in (-180, 180]: above 180 reads as a - 360.
[[nodiscard]] float normalized(float degrees);

/// Direction value of a touch axis (-1..1): the nearest integer, halves to even, so ±0.5 gives 0 and only a
/// deflection beyond one half moves a joint.
[[nodiscard]] int directionOf(float axisValue);

/// The normalized angle of one local Euler component of `joint`, degrees.
[[nodiscard]] float angleOf(const Transform& joint, EulerAxis axis);

/// Adds `degrees` to the raw local Euler component, keeping the other two as they are.
void turnBy(Transform& joint, EulerAxis axis, float degrees);

/// The per-step joint rule: with direction +1 the joint turns by +`stepDegrees` while the angle read before the
/// move is below `maxDegrees`; with -1 by -`stepDegrees` while it is above `minDegrees`. The test comes before
/// the move, so a joint can end one step past its limit. Any other direction holds the joint and reads nothing.
/// `angleRead` receives the angle read (degrees) when the direction was ±1. Returns true when the joint moved.
bool stepJoint(Transform& joint, EulerAxis axis, int direction, float stepDegrees, float minDegrees, float maxDegrees,
               float& angleRead);

} // namespace dig::joints
