#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/data/Reflect.h"
#include "platform/physics/BulletMath.h"

namespace dig {

namespace {
// Bullet rounds box edges by a margin kept inside the box; thin boxes get a thinner one.
constexpr float defaultMargin = 0.04f;
constexpr float minimumHalfExtent = 0.001f;
} // namespace

void BoxCollider::setSize(glm::vec3 s) {
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 worldScale, bool) const {
    const glm::vec3 half = glm::max(glm::abs(size_ * worldScale) * 0.5f, glm::vec3(minimumHalfExtent));
    auto box = std::make_unique<btBoxShape>(physics::toBt(half));
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(defaultMargin, smallest * 0.25f));
    return box;
}

DIG_REGISTER_TYPE(BoxCollider, t) {
    t.base<Collider>();
    t.property("size", &BoxCollider::size, &BoxCollider::setSize, {0, 10000});
}

} // namespace dig
