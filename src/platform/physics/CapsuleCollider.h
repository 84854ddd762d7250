#pragma once
#include "platform/physics/Collider.h"

namespace dig {

/// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return radius_; }
    /// Radius in local units.
    void setRadius(float r);
    [[nodiscard]] float height() const { return height_; }
    /// Full length in local units, caps included (never less than two radii).
    void setHeight(float h);
    [[nodiscard]] int axis() const { return axis_; }
    /// Local axis the capsule lies along: 0 = x, 1 = y, 2 = z.
    void setAxis(int axis);

    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale, bool movable) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

} // namespace dig
