#pragma once
#include "platform/physics/Collider.h"

namespace dig {

/// A box of `size` (local units, full edge lengths) around the collider's centre.
class BoxCollider : public Collider {
public:
    [[nodiscard]] glm::vec3 size() const { return size_; }
    /// Full edge lengths in local units.
    void setSize(glm::vec3 s);

    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale, bool movable) const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace dig
