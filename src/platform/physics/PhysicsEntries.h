#pragma once
// Internal: what the physics world keeps for each body and each collider it simulates. Entries are owned by
// the world and outlive their component by at most one step, so contact records never dangle.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/glm.hpp>

namespace dig {
class Collider;
class GameObject;
class RigidBody;
class VehicleController;
} // namespace dig

namespace dig::physics {

/// How an entry moves, which decides the pairs that are tested and the events they give.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

/// Tag in btCollisionObject::getUserIndex telling what its user pointer is.
enum class ObjectKind : int { None = 0, Body = 1, Standalone = 2 };

struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr; ///< null once the component is gone
    GameObject* object = nullptr; ///< the collider's object (valid while `collider` is)
    std::uint32_t id = 0;         ///< order of entering the world; sorts contact pairs
    bool live = true;             ///< false once switched off; removed at the next step
    bool trigger = false;
    int layer = 0;
    BodyEntry* owner = nullptr;   ///< body it moves with; null for a static collider or trigger
    std::size_t memberSlot = 0;   ///< where it sits in owner->members
    bool blocked = false;         ///< its body is switched off, so it is out of the simulation too
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{0.0f};   ///< world scale the shape was made for
    bool shapeMovable = false;
    bool shapeDirty = true;
    bool ownerDirty = true;       ///< hierarchy or trigger flag may have changed
    /// Static colliders and triggers are objects of their own (mass 0; kinematic when moved by code).
    std::unique_ptr<btRigidBody> standalone;
    bool inWorld = false;
    bool movedByCode = false;     ///< a static collider whose object code has moved: Bullet-kinematic from then on
    unsigned seenVersion = ~0u;   ///< transform version last synchronised
    bool poseDirty = true;        ///< code moved it since the last step
    // Whether any component on the receiving objects may take contacts, refreshed before every step.
    std::size_t seenComponents = ~std::size_t(0);
    bool listens = false;
};

struct BodyEntry {
    RigidBody* body = nullptr;
    GameObject* object = nullptr;
    std::uint32_t id = 0;
    bool live = true;
    bool structureDirty = true;   ///< colliders, mass or kinematic flag changed: rebuild before the next step
    Motion motion = Motion::Dynamic;
    int layer = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound; ///< used unless one centred collider on the body's own object
    std::unique_ptr<btCollisionShape> placeholder; ///< shape of a body without colliders
    std::vector<ColliderEntry*> solids;   ///< compound child i (or the direct shape) is solids[i]
    std::vector<ColliderEntry*> triggers; ///< triggers that ride on this body
    /// Every collider whose owner is this body, in no order (solids and triggers are made from it).
    std::vector<ColliderEntry*> members;
    bool inWorld = false;
    unsigned seenVersion = ~0u;
    bool wasActive = false;       ///< awake when the step began
    glm::vec3 comOffset{0.0f};    ///< centre of mass from the object's origin, world units, body axes
    glm::vec3 linearBefore{0.0f}; ///< velocities at the start of the step, before contacts were resolved
    glm::vec3 angularBefore{0.0f};
    VehicleController* vehicle = nullptr;
};

/// What a Bullet object stands for.
struct ObjectInfo {
    BodyEntry* body = nullptr;         ///< set for a body's own object
    ColliderEntry* collider = nullptr; ///< set for a standalone collider
};

inline ObjectInfo infoOf(const btCollisionObject* o) {
    switch (static_cast<ObjectKind>(o->getUserIndex())) {
    case ObjectKind::Body: return {static_cast<BodyEntry*>(o->getUserPointer()), nullptr};
    case ObjectKind::Standalone: return {nullptr, static_cast<ColliderEntry*>(o->getUserPointer())};
    default: return {};
    }
}

/// The collider of a Bullet object's part: a compound child index for a body, else the standalone collider.
inline ColliderEntry* colliderOf(const btCollisionObject* o, int childIndex) {
    const ObjectInfo info = infoOf(o);
    if (info.collider) return info.collider;
    if (!info.body) return nullptr;
    const auto& solids = info.body->solids;
    if (solids.size() == 1) return solids[0];
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= solids.size()) return nullptr;
    return solids[static_cast<std::size_t>(childIndex)];
}

inline Motion motionOf(const ColliderEntry& c) { return c.owner ? c.owner->motion : Motion::Static; }

} // namespace dig::physics
