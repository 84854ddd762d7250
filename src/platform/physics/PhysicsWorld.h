#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Service.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace dig {

class RigidBody;
class VehicleController;

/// The rigid-body simulation of a runtime (Bullet). Each physics step it brings the simulation up to date with
/// the scene (new, changed and moved bodies and colliders), advances exactly one fixed step, writes the moved
/// bodies back to their transforms and delivers contact events. Everything runs in a fixed order (bodies and
/// colliders in the order they entered the world), so the same input gives the same motion.
///
/// Which pairs give events:
/// - Two solid colliders give collision events (enter, stay, exit) only when at least one belongs to a
///   dynamic (non-kinematic) body: no events between static colliders, kinematic bodies, or one of each.
/// - A trigger gives trigger events (enter, stay, exit) with any collider or trigger, as long as at least one
///   of the two belongs to a rigid body, kinematic or dynamic: a static trigger never hears static scenery.
/// - Colliders of one body never pair with each other; the layer matrix can switch any pair of layers off.
/// - Events go to the enabled, started components of the collider's object and, when the collider rides on a
///   body of another object, to those of the body's object too. Stay comes once per step per pair, also while
///   both sleep. When a collider is switched off or destroyed while touching, its partners hear the exit at
///   once. Solid pairs touch when their surfaces are within touchDistance; triggers when they overlap.
class PhysicsWorld : public Service {
public:
    /// Solid colliders closer than this (metres) count as touching.
    static constexpr float touchDistance = 0.01f;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    /// Advances one fixed step and delivers its contacts (called by the runtime).
    void simulate(float stepSeconds) override;

    [[nodiscard]] glm::vec3 gravity() const { return gravity_; }
    /// Gravity in m/s² (default 0, −9.81, 0).
    void setGravity(glm::vec3 g);
    [[nodiscard]] const LayerMatrix& layers() const { return layers_; }
    /// Replaces the layer matrix; pairs are tested again from the next step.
    void setLayers(const LayerMatrix& layers);

    /// First collider along a ray within `maxDistance` metres, on the layers of `layerMask`.
    [[nodiscard]] std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    std::uint32_t layerMask = ~0u, bool hitTriggers = false);
    /// First collider met by a sphere of `radius` metres swept along a direction.
    [[nodiscard]] std::optional<RaycastHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                       float maxDistance, std::uint32_t layerMask = ~0u,
                                                       bool hitTriggers = false);
    /// Casts a batch of short segments (swept spheres when `radius` > 0) against solid colliders; appends one
    /// hit per segment that meets something. Much cheaper than one raycast per segment (particles use it).
    void castSegments(std::span<const glm::vec3> from, std::span<const glm::vec3> to, float radius,
                      std::uint32_t layerMask, std::vector<SegmentHit>& hits);
    /// Brings the simulation up to date with the scene now (done before every step and every query).
    void refresh();

    /// Bodies in the simulation, and how many of them are awake.
    [[nodiscard]] int bodyCount() const;
    [[nodiscard]] int awakeBodyCount() const;
    [[nodiscard]] btDiscreteDynamicsWorld& bulletWorld();

    // Called by the physics components. A component's `world` is set only while it is in the simulation.
    void colliderOn(Collider& c);
    void colliderOff(Collider& c);
    /// Trigger flag or centre changed (shape: size or mesh too).
    void colliderChanged(Collider& c, bool shape);
    void bodyOn(RigidBody& b);
    void bodyOff(RigidBody& b);
    /// Mass, kinematic flag or centre of mass (rebuild), or gravity and constraints (applied at once).
    void bodyChanged(RigidBody& b, bool rebuild);
    void vehicleOn(VehicleController& v);
    void vehicleOff(VehicleController& v);

    struct Impl;

private:
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    LayerMatrix layers_;
    std::unique_ptr<Impl> impl_;
};

} // namespace dig
