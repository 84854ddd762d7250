#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

class PhysicsWorld;
namespace physics {
struct BodyEntry;
}

/// Bits of RigidBody::constraints: each freezes motion along or about one world axis.
namespace Freeze {
constexpr int none = 0;
constexpr int positionX = 1 << 0;
constexpr int positionY = 1 << 1;
constexpr int positionZ = 1 << 2;
constexpr int rotationX = 1 << 3;
constexpr int rotationY = 1 << 4;
constexpr int rotationZ = 1 << 5;
constexpr int position = positionX | positionY | positionZ;
constexpr int rotation = rotationX | rotationY | rotationZ;
constexpr int all = position | rotation;
} // namespace Freeze

/// Whether a push acts as a force over the next physics step (N) or at once as an impulse (N·s).
enum class PushKind { Force, Impulse };

/// Makes its object move under physics. The colliders on its object and on children without a body of their
/// own form its shape. A kinematic body is moved by code only (through its transform) and pushes dynamic bodies
/// without being pushed. Settings may change at any time, also while the body is simulated.
class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    [[nodiscard]] float mass() const { return mass_; }
    /// Mass in kg (at least 1e-4).
    void setMass(float kg);
    [[nodiscard]] float drag() const { return drag_; }
    /// Linear drag per second: every step the velocity is multiplied by 1 / (1 + drag · step). 0 = none.
    void setDrag(float perSecond);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    /// Angular drag per second, applied like `drag` to the angular velocity.
    void setAngularDrag(float perSecond);
    [[nodiscard]] bool isKinematic() const { return kinematic_; }
    /// A kinematic body follows its transform and is not moved by forces or contacts.
    void setKinematic(bool on);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    [[nodiscard]] int constraints() const { return constraints_; }
    /// Freeze bits (see Freeze::); frozen axes are world axes. The velocity along frozen axes is dropped.
    void setConstraints(int freezeBits);
    [[nodiscard]] glm::vec3 centerOfMass() const { return centerOfMass_; }
    /// Centre of mass in the object's local axes and units (lower it to keep vehicles upright).
    void setCenterOfMass(glm::vec3 local);

    /// Linear velocity of the centre of mass, m/s (world).
    [[nodiscard]] glm::vec3 velocity() const;
    void setVelocity(glm::vec3 metresPerSecond);
    /// Angular velocity, radians per second about world axes.
    [[nodiscard]] glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 radiansPerSecond);
    /// World position of the centre of mass, metres.
    [[nodiscard]] glm::vec3 worldCenterOfMass() const;

    /// Pushes the centre of mass with a force (N) over the next physics step.
    void addForce(glm::vec3 newtons);
    /// Pushes the centre of mass at once (N·s).
    void addImpulse(glm::vec3 newtonSeconds);
    /// Changes the velocity at once by this much (m/s), whatever the mass.
    void addVelocity(glm::vec3 metresPerSecond);
    /// Pushes at a world point over the next step (N), which also turns the body.
    void addForceAt(glm::vec3 newtons, glm::vec3 worldPoint);
    /// Pushes at a world point at once (N·s).
    void addImpulseAt(glm::vec3 newtonSeconds, glm::vec3 worldPoint);
    /// Turns the body with a torque (N·m, world axes) over the next step.
    void addTorque(glm::vec3 newtonMetres);
    /// Turns the body at once (N·m·s, world axes).
    void addTorqueImpulse(glm::vec3 newtonMetreSeconds);
    /// Pushes the body away from `centre` with `strength` (N, or N·s for an impulse). With `radius` > 0 the
    /// push fades linearly to 0 at that distance and bodies farther away get none; radius 0 pushes with the
    /// full strength from the point whatever the distance. `lift` (metres) moves the centre down for the
    /// direction only, so that the push also raises the body.
    void pushAwayFrom(glm::vec3 centre, float strength, float radius = 0.0f, float lift = 0.0f,
                      PushKind kind = PushKind::Force);

    /// True while the simulation has put the body to rest.
    [[nodiscard]] bool isSleeping() const;
    void sleep();
    void wakeUp();

    void switchedOn() override;
    void switchedOff() override;

    // Physics world bookkeeping.
    physics::BodyEntry* entry = nullptr;
    PhysicsWorld* world = nullptr;
    /// Motion asked for while the body is not simulated as it is set up (not in the world yet, switched off, or
    /// waiting to be rebuilt after a change of kinematic flag, mass or centre); applied when it is.
    struct PendingMotion {
        std::optional<glm::vec3> velocity;
        std::optional<glm::vec3> angularVelocity;
        glm::vec3 velocityChange{0.0f};
        glm::vec3 angularChange{0.0f};
    };
    PendingMotion pending;

private:
    void settingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = Freeze::none;
    glm::vec3 centerOfMass_{0.0f};
};

} // namespace dig
