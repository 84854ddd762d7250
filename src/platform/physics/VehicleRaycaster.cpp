/*
 * Casts wheel rays against a Bullet world and reports the nearest rigid body under a wheel.
 * castRay() looks up the chassis layer's collision mask, runs the ray through a WheelRay filter
 * that drops unsuitable objects before they are tested, and copies the closest hit into the
 * result. A null return means that the wheel has no ground, and the result is then left untouched.
 */
#include "platform/physics/VehicleRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsEntries.h"

namespace dig::physics {

namespace {
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), chassis(chassis), mask(mask) {}
    // Only rigid bodies with contact response pass. An object with neither a body nor a collider
    // entry counts as layer 0.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &chassis || !o->hasContactResponse() || !btRigidBody::upcast(o)) return false;
        const ObjectInfo info = infoOf(o);
        int layer = 0;
        if (info.body) {
            if (!info.body->live || info.body->solids.empty()) return false;
            layer = info.body->layer;
        } else if (info.collider) {
            if (!info.collider->live) return false;
            layer = info.collider->layer;
        }
        // Wrapping to 0..31 keeps the shift defined for a 32-bit mask; layer 33, for example,
        // tests bit 1.
        return (mask >> (layer & 31)) & 1u;
    }
    const btCollisionObject& chassis;
    std::uint32_t mask;
};
} // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // With no body entry for the chassis or no layer matrix, every layer is hit.
    std::uint32_t mask = ~0u;
    if (const BodyEntry* own = infoOf(&chassis_).body; own && layers_) mask = layers_->mask(own->layer);
    WheelRay ray(from, to, chassis_, mask);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    // The vehicle pushes back on what it stands on, so it must be a rigid body (ours all are).
    auto* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    if (!ground) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return ground;
}

} // namespace dig::physics
