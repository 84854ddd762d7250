/*
 * Answers the other side's mass, testing for a missing body before asking it anything.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/RigidBody.h"

namespace dig {

float Collision::otherMass() const {
    if (!otherBody || otherBody->isKinematic()) return std::numeric_limits<float>::infinity();
    return otherBody->mass();
}

} // namespace dig
