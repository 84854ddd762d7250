#pragma once
#include <glm/glm.hpp>

#include "platform/core/fwd.h"

namespace dig {

class ParticleSystem;
class RigidBody;

/// Particles of one emitter that hit one collider in one physics step, reported once for all of them to the
/// emitter's components and to the hit object's components.
struct ParticleHit {
    ParticleSystem* emitter = nullptr;
    GameObject* object = nullptr;   ///< the object that was hit (the collider's object)
    Collider* collider = nullptr;
    RigidBody* body = nullptr;      ///< the body the collider belongs to, or null
    glm::vec3 point{0.0f};          ///< where the first of them hit, world metres
    glm::vec3 normal{0.0f};         ///< surface normal there
    glm::vec3 velocity{0.0f};       ///< velocity of the first of them on impact, m/s
    int count = 0;                  ///< how many particles hit it this step
};

} // namespace dig
