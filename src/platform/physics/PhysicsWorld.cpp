/*
 * Ties the Bullet world, the scene synchroniser, the contact tracker and the vehicles into one
 * service. Colliders and bodies enter and leave through On and Off methods, which set and clear
 * the entry pointer linking a component to its simulated state. simulate brings pending changes
 * in, steps Bullet once, syncs back, then collects contacts and delivers them last. Ray, sweep and
 * segment queries call refresh first to take in changes made since the last step; refresh does
 * nothing while a step or a delivery is under way.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SceneSync.h"
#include "platform/physics/VehicleController.h"

namespace dig {

struct PhysicsWorld::Impl {
    Impl(const LayerMatrix& layers, Log& log) : bullet(layers), sync(bullet, log) {}
    physics::BulletWorld bullet; // declared first, torn down last
    physics::SceneSync sync;
    physics::ContactTracker contacts;
    std::vector<VehicleController*> vehicles;
    bool stepping = false;

    // Links each vehicle to the live entry of the RigidBody on its own object. It runs at every
    // refresh, so a body switched on after its vehicle is still found. A new link marks the body's
    // structure dirty, which is why this must come before sync.refresh.
    void bindVehicles() {
        for (VehicleController* v : vehicles) {
            const RigidBody* rb = v->object().getComponent<RigidBody>();
            physics::BodyEntry* e = rb ? rb->entry : nullptr;
            if (!e || !e->live || e->vehicle == v) continue;
            e->vehicle = v;
            e->structureDirty = true;
        }
    }
};

namespace {

using physics::makeHit;
using physics::queryAccepts;

// Closest-hit ray that filters by layer mask and trigger flag in place of Bullet's collision
// groups. It also notes the part that was hit, which the base class does not keep; Bullet reports
// only ever nearer hits, so the last part noted belongs to the closest one.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    std::uint32_t mask;
    bool triggers;
    int part = -1;
};

// The same filter and part tracking for a swept shape.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    std::uint32_t mask;
    bool triggers;
    int part = -1;
};

} // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : Service(runtime), impl_(std::make_unique<Impl>(layers_, runtime.log())) {
    impl_->bullet.world().setGravity(physics::toBt(gravity_));
}

// Components may outlive the world, so their pointers back into it are cleared here while the
// entries still exist. The entry comparison skips an entry that its component no longer uses.
PhysicsWorld::~PhysicsWorld() {
    for (const auto& c : impl_->sync.colliders())
        if (c->collider && c->collider->entry == c.get()) {
            c->collider->entry = nullptr;
            c->collider->world = nullptr;
        }
    for (const auto& b : impl_->sync.bodies())
        if (b->body && b->body->entry == b.get()) {
            b->body->entry = nullptr;
            b->body->world = nullptr;
        }
    for (VehicleController* v : impl_->vehicles) {
        v->detachChassis();
        v->world = nullptr;
    }
}

void PhysicsWorld::simulate(float stepSeconds) {
    Impl& m = *impl_;
    // Must come before stepping is set, since refresh returns at once while that flag is on.
    refresh();
    m.stepping = true;
    for (VehicleController* v : m.vehicles) v->beforeStep(stepSeconds);
    m.sync.beforeStep(stepSeconds);
    // One fixed step per call: the accumulator inside Bullet holds exactly one step each time.
    m.bullet.world().stepSimulation(stepSeconds, 1, stepSeconds);
    m.sync.afterStep();
    for (VehicleController* v : m.vehicles) v->afterStep();
    m.contacts.collect(m.bullet.dispatcher(), m.sync.listenChanges());
    m.stepping = false;
    // Runs with stepping already off; from here delivering() is what keeps refresh from rebuilding
    // while contacts are handed out.
    m.contacts.deliver();
}

void PhysicsWorld::refresh() {
    Impl& m = *impl_;
    // Never rebuild while Bullet steps or contacts are being delivered: records point into both.
    if (m.stepping || m.contacts.delivering()) return;
    m.bindVehicles();
    m.sync.refresh();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    impl_->sync.setGravity(g);
}

void PhysicsWorld::setLayers(const LayerMatrix& layers) {
    layers_ = layers;
    if (!impl_->stepping && !impl_->contacts.delivering()) impl_->sync.refilterAll();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    // Rejects a zero direction before normalize would divide by its length.
    if (glm::dot(direction, direction) <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    refresh();
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = physics::toBt(origin);
    const btVector3 to = physics::toBt(origin + dir * maxDistance);
    RayCallback cb(from, to, layerMask, hitTriggers);
    impl_->bullet.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // Bullet gives a fraction of the ray, so 0.25 with a maxDistance of 20 becomes a distance of
    // 5.
    return makeHit(cb.m_collisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    if (glm::dot(direction, direction) <= 0.0f || maxDistance <= 0.0f || radius <= 0.0f) return std::nullopt;
    refresh();
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = physics::toBt(origin);
    const btVector3 to = physics::toBt(origin + dir * maxDistance);
    btSphereShape sphere(radius);
    SweepCallback cb(from, to, layerMask, hitTriggers);
    impl_->bullet.world().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return std::nullopt;
    // The distance is how far the sphere's centre travelled, while the hit point lies on the
    // surface it touched.
    return makeHit(cb.m_hitCollisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
}

void PhysicsWorld::castSegments(std::span<const glm::vec3> from, std::span<const glm::vec3> to, float radius,
                                std::uint32_t layerMask, std::vector<SegmentHit>& hits) {
    refresh();
    physics::castSegments(impl_->bullet.world(), from, to, radius, layerMask, hits);
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (const auto& b : impl_->sync.bodies()) n += b->live && b->inWorld;
    return n;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const auto& b : impl_->sync.bodies())
        n += b->live && b->inWorld && b->motion == physics::Motion::Dynamic && b->rb->isActive();
    return n;
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->bullet.world(); }

void PhysicsWorld::colliderOn(Collider& c) {
    // An entry means the collider is already in the world; adding it twice would leave two entries
    // for one component.
    if (c.entry) return;
    c.world = this;
    c.entry = &impl_->sync.addCollider(c);
}

void PhysicsWorld::colliderOff(Collider& c) {
    physics::ColliderEntry* e = c.entry;
    if (!e) return;
    // The component lets go of its entry first, then the synchroniser and the contact tracker are
    // told it is leaving, and colliderGone comes last, after both have dealt with the entry.
    c.entry = nullptr;
    c.world = nullptr;
    impl_->sync.colliderLeft(*e);
    impl_->contacts.colliderLeft(*e);
    impl_->sync.colliderGone(*e);
}

void PhysicsWorld::colliderChanged(Collider& c, bool shape) {
    if (c.entry) impl_->sync.colliderChanged(*c.entry, shape);
}


void PhysicsWorld::bodyOn(RigidBody& b) {
    if (b.entry) return;
    b.world = this;
    b.entry = &impl_->sync.addBody(b);
}

void PhysicsWorld::bodyOff(RigidBody& b) {
    physics::BodyEntry* e = b.entry;
    if (!e) return;
    // Keep the motion it had, so that a body switched on again goes on moving.
    if (e->rb && e->inWorld) {
        b.pending.velocity = physics::toGlm(e->rb->getLinearVelocity());
        b.pending.angularVelocity = physics::toGlm(e->rb->getAngularVelocity());
    }
    b.entry = nullptr;
    b.world = nullptr;
    impl_->sync.bodyGone(*e);
}

void PhysicsWorld::bodyChanged(RigidBody& b, bool rebuild) {
    if (!b.entry) return;
    // A rebuild goes through bodyChanged; other edits are applied to the existing entry straight
    // away.
    if (rebuild) impl_->sync.bodyChanged(*b.entry);
    else impl_->sync.applySettings(*b.entry);
}

void PhysicsWorld::vehicleOn(VehicleController& v) {
    // Guards against listing a vehicle twice, which would run its beforeStep and afterStep twice
    // per step.
    if (std::find(impl_->vehicles.begin(), impl_->vehicles.end(), &v) != impl_->vehicles.end()) return;
    v.world = this;
    impl_->vehicles.push_back(&v);
}

void PhysicsWorld::vehicleOff(VehicleController& v) {
    auto& list = impl_->vehicles;
    list.erase(std::remove(list.begin(), list.end(), &v), list.end());
    // Clears the link in whichever entry holds it, so no body keeps a pointer to a vehicle that
    // has left.
    for (const auto& b : impl_->sync.bodies())
        if (b->vehicle == &v) b->vehicle = nullptr;
    v.detachChassis();
}

} // namespace dig
