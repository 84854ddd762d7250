/*
 * Drives a tracked machine by pushing its left and right wheels with different forces while no
 * wheel is ever steered. The base class reads the inputs and calls drive only once the Bullet
 * vehicle exists. With ground contact and no braking, drive also pulls the chassis' yaw rate
 * towards the one steered for.
 */
#include "platform/physics/TrackedVehicleController.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
// How quickly a tracked machine's turn follows the steering (per second).
constexpr float trackTurnResponse = 12.0f;
} // namespace

void TrackedVehicleController::drive(float throttle, float steering, float brake) {
    btRaycastVehicle& v = *vehicle();
    const float brakeNewtons = brakeFor(throttle, brake);
    const bool braking = !driverCanControl || brake > 0.0f;
    const bool limited = maxSpeed > 0.0f && currentSpeed() >= maxSpeed;
    const float push = braking || limited ? 0.0f : motorForce;
    // Throttle 1 with steering 0.5 gives left 1 (clamped from 1.5) and right 0.5; steering 1 alone
    // gives 1 and -1, a turn on the spot.
    const float left = std::clamp(throttle + steering, -1.0f, 1.0f) * push;
    const float right = std::clamp(throttle - steering, -1.0f, 1.0f) * push;
    const float step = runtime().time().fixedDeltaTime();
    const bool coasting = left == 0.0f && right == 0.0f;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const bool leftSide = wheels[static_cast<size_t>(i)].position.x < 0.0f;
        v.applyEngineForce(leftSide ? left : right, i);
        // The max matters at the speed limit: with the throttle held brakeFor returns 0, yet the
        // unpowered wheels still need rolling resistance.
        v.setBrake(coasting || braking ? std::max(brakeNewtons, rollingResistance) * step : 0.0f, i);
        v.setSteeringValue(0.0f, i);
    }
    // Tracks slide sideways as they turn, which the wheel model resists; steer the yaw rate directly.
    if (steering == 0.0f || braking || wheelsOnGround() == 0) return;
    btRigidBody& body = *chassis();
    const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
    btVector3 w = body.getAngularVelocity();
    const float target = glm::radians(steering * turnRate);
    const float blend = std::min(1.0f, trackTurnResponse * step);
    // Only the spin about the chassis' own up axis changes, so pitch and roll survive.
    w += up * ((target - w.dot(up)) * blend);
    body.setAngularVelocity(w);
}

DIG_REGISTER_TYPE(TrackedVehicleController, t) {
    t.base<VehicleController>();
    t.field("turnRate", &TrackedVehicleController::turnRate, {0, 3600});
}

} // namespace dig
