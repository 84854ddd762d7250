#pragma once
#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include <glm/glm.hpp>

#include "platform/core/fwd.h"

namespace dig {

class RigidBody;

/// One point where two colliders touch, seen from the collider that receives the event.
struct ContactPoint {
    glm::vec3 point{0.0f};  ///< world position, metres
    glm::vec3 normal{0.0f}; ///< unit normal pointing from the other collider towards the receiver
    float separation = 0.0f; ///< metres; negative while the two overlap
    float impulse = 0.0f;    ///< normal impulse the solver applied this step, N·s
};

/// A collision event (enter, stay or exit) as one collider receives it. Copy it to keep it.
struct Collision {
    static constexpr std::size_t maxPoints = 4;

    Collider* other = nullptr;          ///< the other collider; null only once it is gone
    RigidBody* otherBody = nullptr;     ///< the body the other collider belongs to; null for a static collider
    GameObject* otherObject = nullptr;  ///< the other collider's object
    Collider* own = nullptr;            ///< the receiver's collider that touched
    std::array<ContactPoint, maxPoints> points{};
    std::size_t pointCount = 0;         ///< 0 for an exit
    glm::vec3 normal{0.0f};             ///< mean contact normal towards the receiver (unit, or zero for an exit)
    /// Velocity of the other collider relative to the receiver at the first contact point, m/s, as it was
    /// just before the hit was resolved (so its length is the impact speed).
    glm::vec3 relativeVelocity{0.0f};
    float impulse = 0.0f;               ///< total normal impulse of this step, N·s

    [[nodiscard]] std::span<const ContactPoint> contacts() const { return {points.data(), pointCount}; }
    /// Mass of the other body in kg; infinite for a collider without a body or with a kinematic body.
    [[nodiscard]] float otherMass() const;
};

} // namespace dig
