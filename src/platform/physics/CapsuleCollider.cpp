/*
 * Holds a capsule's radius, height and axis, and builds the matching Bullet shape from them on
 * request. A setter that sees a real change stores it and calls shapeChanged; makeShape then
 * combines the stored values with the object's world scale. Negative sizes and scales count by
 * their absolute value.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/data/Reflect.h"

namespace dig {

namespace {
constexpr float minimumRadius = 0.001f;
}

void CapsuleCollider::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setAxis(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == axis_) return;
    axis_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3 worldScale, bool) const {
    const glm::vec3 s = glm::abs(worldScale);
    const int axis = std::clamp(axis_, 0, 2);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // With axis 1 the scales across are z and x, and the larger one widens the radius. Radius 0.5
    // and height 2 at scale 1 leave a straight part of 2 - 2 * 0.5 = 1; a height below two radii
    // leaves 0, a sphere.
    const float r = std::max(std::abs(radius_) * across, minimumRadius);
    // Bullet measures the straight part between the two cap centres.
    const float straight = std::max(std::abs(height_) * s[axis] - 2.0f * r, 0.0f);
    switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
    default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

DIG_REGISTER_TYPE(CapsuleCollider, t) {
    t.base<Collider>();
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, {0.001, 10000});
    t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, {0, 10000});
    t.property("axis", &CapsuleCollider::axis, &CapsuleCollider::setAxis);
}

} // namespace dig
