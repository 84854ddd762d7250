/*
 * Builds a Bullet sphere from the local radius and world scale; the setter reports real changes
 * only.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/data/Reflect.h"

namespace dig {

namespace {
constexpr float minimumRadius = 0.001f;
}

void SphereCollider::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 worldScale, bool) const {
    const glm::vec3 s = glm::abs(worldScale);
    // Radius 0.5 with scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
    // making an empty sphere.
    const float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), minimumRadius);
    return std::make_unique<btSphereShape>(r);
}

DIG_REGISTER_TYPE(SphereCollider, t) {
    t.base<Collider>();
    t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius, {0.001, 10000});
}

} // namespace dig
