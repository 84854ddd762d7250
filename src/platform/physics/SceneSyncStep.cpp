// Around a physics step: drag and start-of-step velocities before it, moved bodies written back after it.
#include "platform/physics/SceneSync.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"

namespace dig::physics {

void SceneSync::beforeStep(float stepSeconds) {
    for (auto& ptr : bodies_) {
        BodyEntry& b = *ptr;
        if (!b.live || !b.inWorld || b.motion != Motion::Dynamic) continue;
        btRigidBody& rb = *b.rb;
        // Kept for afterStep, so a body that falls asleep during this step still gets its last
        // pose written back.
        b.wasActive = rb.isActive();
        if (!b.wasActive) {
            b.linearBefore = b.angularBefore = glm::vec3(0.0f);
            continue;
        }
        btVector3 v = rb.getLinearVelocity();
        btVector3 w = rb.getAngularVelocity();
        if (const float d = b.body->drag(); d > 0.0f) {
            // Dividing by 1 + d * step keeps the factor between 0 and 1, so even a huge drag slows
            // the body without reversing it: drag 2 with a 0.02 s step gives 1 / 1.04, about 0.96.
            v *= 1.0f / (1.0f + d * stepSeconds);
            rb.setLinearVelocity(v);
        }
        if (const float d = b.body->angularDrag(); d > 0.0f) {
            w *= 1.0f / (1.0f + d * stepSeconds);
            rb.setAngularVelocity(w);
        }
        b.linearBefore = toGlm(v);
        b.angularBefore = toGlm(w);
    }
}

void SceneSync::afterStep() {
    for (auto& ptr : bodies_) {
        BodyEntry& b = *ptr;
        if (!b.live || !b.inWorld) continue;
        btRigidBody& rb = *b.rb;
        if (b.motion == Motion::Kinematic) {
            // Bullet derived these from this step's move.
            b.linearBefore = toGlm(rb.getLinearVelocity());
            b.angularBefore = toGlm(rb.getAngularVelocity());
            continue;
        }
        if (!b.wasActive && !rb.isActive()) continue;
        const btTransform& w = rb.getWorldTransform();
        const glm::quat r = glm::normalize(toGlm(w.getRotation()));
        Transform& t = b.object->transform();
        // Bullet's origin is the centre of mass, so the rotated offset comes off again: unrotated
        // at y = 5 with an offset of 1 up, the object lands at y = 4.
        t.setPositionAndRotation(toGlm(w.getOrigin()) - r * b.comOffset, r);
        // Noted after our own write; otherwise the next refresh would take it for a move made by
        // code.
        b.seenVersion = t.version();
        for (ColliderEntry* c : b.solids) c->seenVersion = c->object->transform().version();
        for (ColliderEntry* c : b.triggers) {
            if (!c->inWorld) continue;
            setStandalonePose(*c);
            wake(*c->standalone);
        }
    }
}

} // namespace dig::physics
