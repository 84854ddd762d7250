#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btCollisionShape;

namespace dig {

class PhysicsWorld;
class RigidBody;
namespace physics {
struct ColliderEntry;
}

/// Base of every collider. A collider belongs to the nearest rigid body on its object or a parent and moves
/// with it; without one it is static, and code may still move its object (it then pushes bodies as a
/// kinematic object would). A trigger takes part in no collision response and reports overlaps instead.
/// Solid colliders of a body collide on the body object's layer; static colliders and triggers on their own.
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const { return trigger_; }
    /// A trigger reports overlaps (trigger events) and pushes nothing.
    void setTrigger(bool on);
    /// Offset of the shape's centre in the object's local axes, in local units (scaled with the object).
    [[nodiscard]] glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    /// The rigid body this collider moves with, or nullptr while it is static or not simulated.
    [[nodiscard]] RigidBody* attachedBody() const;

    void switchedOn() override;
    void switchedOff() override;

    /// Makes the collision shape for the object's world scale, in metres, centred on the origin.
    /// `movable` is true when it will belong to a dynamic body (concave shapes must then become convex).
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale, bool movable) const = 0;
    /// Whether makeShape gives another shape for a dynamic body than for a static or kinematic one.
    [[nodiscard]] virtual bool shapeDependsOnMotion() const { return false; }

    // Physics world bookkeeping.
    physics::ColliderEntry* entry = nullptr;
    PhysicsWorld* world = nullptr;

protected:
    /// Tells the world that the shape must be made again (size, radius or mesh changed).
    void shapeChanged();

private:
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
};

} // namespace dig
