#pragma once
#include "platform/physics/Collider.h"

namespace dig {

/// A sphere around the collider's centre; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return radius_; }
    /// Radius in local units.
    void setRadius(float r);

    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale, bool movable) const override;

private:
    float radius_ = 0.5f;
};

} // namespace dig
