#pragma once
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace dig::camera {

/// Share of the way to close in one step of `seconds` when closing at `speed` (per second): frame-rate
/// independent exponential smoothing. Speed 0 or below means jump straight there.
inline float approach(float speed, float seconds) {
    return speed <= 0.0f ? 1.0f : 1.0f - std::exp(-speed * seconds);
}

/// Rotation that looks from `eye` at `target` with +Z forward and +Y up (the object convention).
inline glm::quat lookRotation(glm::vec3 eye, glm::vec3 target) {
    glm::vec3 f = target - eye;
    if (glm::dot(f, f) < 1e-10f) return glm::quat(1, 0, 0, 0);
    f = glm::normalize(f);
    const glm::vec3 up = std::abs(f.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

/// A direction flattened onto the ground (unit), or +Z when it points straight up or down.
inline glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0, 0, 1);
}

/// Puts a camera at `eye` looking at `target` at once.
inline void place(Transform& me, glm::vec3 eye, glm::vec3 target) {
    me.setPositionAndRotation(eye, lookRotation(eye, target));
}

/// Moves a camera one frame of `seconds` towards `eye`, turning towards `target`; the speeds are per second.
inline void glide(Transform& me, glm::vec3 eye, glm::vec3 target, float followSpeed, float turnSpeed,
                  float seconds) {
    const glm::vec3 pos = glm::mix(me.position(), eye, approach(followSpeed, seconds));
    const glm::quat rot = glm::slerp(me.rotation(), lookRotation(pos, target), approach(turnSpeed, seconds));
    me.setPositionAndRotation(pos, rot);
}

} // namespace dig::camera
