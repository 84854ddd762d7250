#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/VehicleWheel.h"

class btDiscreteDynamicsWorld;
class btRaycastVehicle;
class btRigidBody;

namespace dig {

class PhysicsWorld;
namespace physics {
class VehicleRaycaster;
}

/// Drives the rigid body on its object as a wheeled vehicle: each wheel is a ray with a spring, its grip pushes
/// the body. Steering, throttle and brake come from named input axes while `driverCanControl` is on; when it is
/// off the vehicle ignores its axes and brakes gently. Speeds are km/h, forces newtons, angles degrees.
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    std::vector<VehicleWheel> wheels;
    /// The driver may control the vehicle; hand-overs switch this between machines.
    bool driverCanControl = true;
    std::string throttleAxis = "Vertical";  ///< −1..1, forward is positive
    std::string steeringAxis = "Horizontal"; ///< −1..1, right is positive
    std::string brakeAxis = "Brake";         ///< 0..1
    float motorForce = 1500.0f;     ///< N per driven wheel at full throttle
    float brakeForce = 3000.0f;     ///< N per wheel at full brake
    float idleBrakeForce = 400.0f;  ///< N per wheel while the driver may not control
    float rollingResistance = 60.0f; ///< N per wheel while coasting
    float maxSteeringAngle = 30.0f; ///< degrees at full steering
    float maxSpeed = 0.0f;          ///< km/h above which the motor stops pushing; 0 = no limit
    float suspensionStiffness = 30.0f;   ///< spring per kg of vehicle, 1/s²
    float suspensionCompression = 2.4f;  ///< damping while compressing, per kg, 1/s
    float suspensionDamping = 3.3f;      ///< damping while extending, per kg, 1/s
    float suspensionTravel = 0.3f;       ///< metres the wheel may move up from rest
    float frictionSlip = 1.2f;           ///< tyre grip: the largest push per unit of wheel load
    float rollInfluence = 0.1f;          ///< 0..1; low values keep sideways grip from rolling the body over

    /// Speed of the body in km/h (velocity magnitude × 3.6).
    [[nodiscard]] float currentSpeed() const;
    /// The throttle applied this step, −1..1 (0 while the driver may not control).
    [[nodiscard]] float throttleInput() const { return throttle_; }
    /// The steering applied this step, −1..1.
    [[nodiscard]] float steeringInput() const { return steering_; }
    /// Number of wheels touching the ground after the last step.
    [[nodiscard]] int wheelsOnGround() const;
    /// Builds the wheels again after `wheels` or the suspension settings changed.
    void rebuildWheels();

    void switchedOn() override;
    void switchedOff() override;
    void physicsStep() override;

    // Called by the physics world.
    void attachChassis(btDiscreteDynamicsWorld& world, btRigidBody& chassis, glm::vec3 comOffset, glm::vec3 scale);
    void detachChassis();
    /// Casts the wheels and pushes the chassis for the coming step.
    void beforeStep(float stepSeconds);
    /// Places the wheel models after a step.
    void afterStep();
    PhysicsWorld* world = nullptr;

protected:
    /// Turns this step's inputs (already zero when the driver may not control) into wheel forces.
    virtual void drive(float throttle, float steering, float brake);
    /// Brake force per wheel in N for this step's inputs.
    [[nodiscard]] float brakeFor(float throttle, float brake) const;
    [[nodiscard]] btRaycastVehicle* vehicle() const { return vehicle_.get(); }
    [[nodiscard]] btRigidBody* chassis() const { return chassis_; }

private:
    std::unique_ptr<physics::VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btDiscreteDynamicsWorld* bulletWorld_ = nullptr;
    btRigidBody* chassis_ = nullptr;
    glm::vec3 comOffset_{0.0f};
    glm::vec3 scale_{1.0f};
    float throttle_ = 0.0f;
    float steering_ = 0.0f;
    bool warnedNoBody_ = false;
};

} // namespace dig
