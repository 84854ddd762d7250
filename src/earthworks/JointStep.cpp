/*
 * Turns a joint about one local axis by a fixed step per call, within limits. stepJoint reads the
 * angle through angleOf, tests it, then writes through turnBy. The angle lives in the joint's
 * transform; nothing is stored here.
 */
#include "earthworks/JointStep.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace dig::joints {

namespace {
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
} // namespace

// Takes off at most one full turn, so the input must already lie in 0..360: 350 gives -10, while
// 180 stays 180.
float normalized(float degrees) { return degrees > kHalfTurn ? degrees - kFullTurn : degrees; }

// The default rounding mode rounds halves to even, which nothing in the game changes.
int directionOf(float axisValue) { return static_cast<int>(std::nearbyint(axisValue)); }

float angleOf(const Transform& joint, EulerAxis axis) {
    return normalized(joint.localEulerAngles()[static_cast<int>(axis)]);
}

void turnBy(Transform& joint, EulerAxis axis, float degrees) {
    glm::vec3 e = joint.localEulerAngles();
    e[static_cast<int>(axis)] += degrees;
    joint.setLocalEulerAngles(e);
}

bool stepJoint(Transform& joint, EulerAxis axis, int direction, float stepDegrees, float minDegrees, float maxDegrees,
               float& angleRead) {
    if (direction != 1 && direction != -1) return false;
    angleRead = angleOf(joint, axis);
    // With a maximum of 30 and a step of 2, a reading of 29 still turns to 31; the next call reads
    // 31 and holds.
    if (direction == 1 && angleRead < maxDegrees) {
        turnBy(joint, axis, stepDegrees);
        return true;
    }
    if (direction == -1 && angleRead > minDegrees) {
        turnBy(joint, axis, -stepDegrees);
        return true;
    }
    return false;
}

} // namespace dig::joints
