#pragma once
// Internal: keeps the Bullet objects in step with the scene. Before each step it takes in new, changed and
// moved bodies and colliders (changes found through Transform::version, so objects moved or re-parented by
// code are followed); after the step it writes the bodies the simulation moved back to their transforms.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsEntries.h"

namespace dig {
class Log;
}

namespace dig::physics {

class SceneSync {
public:
    SceneSync(BulletWorld& bullet, Log& log);
    ~SceneSync();
    SceneSync(const SceneSync&) = delete;
    SceneSync& operator=(const SceneSync&) = delete;

    ColliderEntry& addCollider(Collider& c);
    /// The collider left the simulation (switched off); its entry goes at the next refresh.
    void colliderLeft(ColliderEntry& e);
    /// The component is being freed: forget the pointer.
    void colliderGone(ColliderEntry& e);
    void colliderChanged(ColliderEntry& e, bool shape);
    BodyEntry& addBody(RigidBody& b);
    void bodyLeft(BodyEntry& e);
    void bodyGone(BodyEntry& e);
    /// Mass, kinematic flag or centre of mass changed: rebuild before the next step.
    void bodyChanged(BodyEntry& e) { e.structureDirty = true; }
    /// Applies gravity, constraints and drag settings of a built body at once.
    void applySettings(BodyEntry& e);
    void setGravity(glm::vec3 g);
    void refilterAll();

    /// Brings Bullet up to date with the scene.
    void refresh();
    /// Applies drag and notes the start-of-step velocities (after refresh, before stepping).
    void beforeStep(float stepSeconds);
    /// Writes the bodies the step moved back to their transforms.
    void afterStep();

    /// How often a Bullet object's listening mark changed: contact gathering picks its manifolds out again.
    [[nodiscard]] std::uint64_t listenChanges() const { return listenChanges_; }

    [[nodiscard]] const std::vector<std::unique_ptr<BodyEntry>>& bodies() const { return bodies_; }
    [[nodiscard]] const std::vector<std::unique_ptr<ColliderEntry>>& colliders() const { return colliders_; }

private:
    static void wake(btRigidBody& rb);
    void collectGarbage();
    void placeColliders();
    void placeBodies();
    void placeStandalones();
    void placeBody(BodyEntry& b);
    void markListening(BodyEntry& b);
    void markListening(btCollisionObject& o, bool listens);
    void takeOut(BodyEntry& b);
    [[nodiscard]] static bool mayStayIn(const BodyEntry& b);
    void rebuild(BodyEntry& b);
    void ensureShape(ColliderEntry& c, bool movable);
    void ensureStandalone(ColliderEntry& c);
    void removeStandalone(ColliderEntry& c);
    void setStandalonePose(ColliderEntry& c);
    void syncChildren(BodyEntry& b, bool all);
    /// Moves a collider to another body's member list (or to none), in constant time.
    static void setOwner(ColliderEntry& c, BodyEntry* owner);
    /// Colliders on `o` or below it, whose owner a body on `o` may change.
    static void markSubtree(const GameObject& o);
    struct Owner {
        BodyEntry* body = nullptr;
        bool blocked = false; ///< the nearest body is switched off: the collider waits for it
    };
    [[nodiscard]] Owner findOwner(const GameObject& o) const;
    [[nodiscard]] btTransform bodyPose(const BodyEntry& b) const;
    [[nodiscard]] btTransform childPose(const BodyEntry& b, const ColliderEntry& c) const;

    BulletWorld& bullet_;
    Log& log_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::uint32_t nextId_ = 1;
    std::uint64_t listenChanges_ = 0;
    bool garbage_ = false;
};

} // namespace dig::physics
