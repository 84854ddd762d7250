/*
 * Moves a character by sweeping an upright capsule through the physics world and sliding along
 * what it hits. move runs up to three sweeps, each using up part of the offset, then decides
 * whether the character stands on ground and writes the position, grounded flag and velocity back.
 * The sweep's callback leaves out the character's own hierarchy and surfaces it is already
 * leaving.
 */
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"

namespace dig {

namespace {

constexpr int kSlideIterations = 3;
constexpr float kTiny = 1e-5f;

// A collider that belongs to a body answers with the body's object, which may be a parent of the
// collider's own object.
const GameObject* ownerObject(const btCollisionObject* o) {
    const physics::ObjectInfo info = physics::infoOf(o);
    if (info.body) return info.body->object;
    if (info.collider && info.collider->collider) return info.collider->object;
    return nullptr;
}

bool isAtOrUnder(const GameObject* o, const GameObject& root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

// Closest solid hit that is not the character itself, and that the capsule moves into.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& from, const btVector3& to, const GameObject& self)
        : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!physics::queryAccepts(o, ~0u, false)) return false;
        return !isAtOrUnder(ownerObject(o), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule moves away from (it starts touching it) does not stop it.
        if (n.dot(direction) >= 0.0f) return 1.0f;
        // The base class records this hit and lowers the closest fraction. The early return above
        // does neither, so a hit further along can still be taken.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    const GameObject& self;
    btVector3 direction;
};

} // namespace

bool CharacterMover::isGround(glm::vec3 normal) const {
    // A slope limit of 45 degrees asks for normal.y of about 0.7071 or more; kTiny keeps rounding
    // from refusing a surface exactly at the limit.
    return normal.y >= std::cos(glm::radians(maxSlope)) - kTiny;
}

bool CharacterMover::sweep(glm::vec3 from, glm::vec3 to, Hit& hit) {
    PhysicsWorld& world = runtime().service<PhysicsWorld>();
    world.refresh();
    const float r = std::max(radius, 0.01f);
    // Bullet wants the length between the cap centres: height 1.6 and radius 0.35 give 0.9.
    btCapsuleShape capsule(r, std::max(height - 2.0f * r, 0.0f));
    const btVector3 a = physics::toBt(from);
    const btVector3 b = physics::toBt(to);
    Sweep cb(a, b, object());
    world.bulletWorld().convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                        btTransform(btQuaternion::getIdentity(), b), cb);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * glm::distance(from, to);
    const glm::vec3 n = physics::toGlm(cb.m_hitNormalWorld);
    // A hit without a usable normal counts as facing straight up, which isGround accepts.
    hit.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return true;
}

void CharacterMover::move(glm::vec3 offset) {
    const glm::vec3 start = transform().position();
    glm::vec3 centre = start + center;
    glm::vec3 remaining = offset;
    bool grounded = false;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kTiny) break;
        const glm::vec3 dir = remaining / length;
        Hit hit;
        if (!sweep(centre, centre + remaining, hit)) {
            centre += remaining;
            break;
        }
        // Stops one skin short, measured along the direction of travel: a hit at 0.5 with skin
        // 0.02 allows 0.48. A hit already within the skin gives 0, so the capsule is not moved
        // backwards.
        const float travel = std::max(hit.distance - skinWidth, 0.0f);
        centre += dir * travel;
        if (isGround(hit.normal) && dir.y < 0.0f) grounded = true;
        remaining -= dir * travel;
        // Removes the part that points into the surface: (1, -1, 0) left over on flat ground has a
        // dot product of -1 and becomes (1, 0, 0), which the next round sweeps.
        remaining -= hit.normal * glm::dot(remaining, hit.normal); // slide along the surface
    }
    if (!grounded) {
        // Resting on the ground, within the skin, counts as standing too.
        Hit below;
        // The capsule rests about one skin above the ground, so the probe reaches two skins down
        // to meet it.
        const glm::vec3 probe{0.0f, -2.0f * skinWidth, 0.0f};
        grounded = sweep(centre, centre + probe, below) && isGround(below.normal);
    }
    grounded_ = grounded;
    transform().setPosition(centre - center);
    const float dt = runtime().time().deltaTime();
    // Uses the distance really covered, not the offset asked for, so a blocked character reads as
    // slow; a paused clock gives zero instead of a division by zero.
    velocity_ = dt > 0.0f ? (transform().position() - start) / dt : glm::vec3(0.0f);
}

DIG_REGISTER_TYPE(CharacterMover, t) {
    t.field("radius", &CharacterMover::radius, {0.01, 100});
    t.field("height", &CharacterMover::height, {0.01, 100});
    t.field("center", &CharacterMover::center, {-1000, 1000});
    t.field("skinWidth", &CharacterMover::skinWidth, {0, 10});
    t.field("maxSlope", &CharacterMover::maxSlope, {0, 90});
}

} // namespace dig
