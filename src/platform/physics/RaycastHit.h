#pragma once
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/core/fwd.h"

namespace dig {

class RigidBody;

/// The first collider a ray or a swept sphere meets.
struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;    ///< null for a static collider
    GameObject* object = nullptr; ///< the collider's object
    glm::vec3 point{0.0f};        ///< world position of the hit, metres
    glm::vec3 normal{0.0f};       ///< surface normal at the hit (unit)
    float distance = 0.0f;        ///< metres from the origin along the direction
};

/// The first solid collider met by one segment of a batch (PhysicsWorld::castSegments).
struct SegmentHit {
    std::size_t index = 0; ///< which segment of the batch
    RaycastHit hit;        ///< here `distance` is the fraction of the segment travelled, 0..1
};

} // namespace dig
