/*
 * Turns driver input into wheel forces on a Bullet raycast vehicle built around the object's rigid
 * body. physicsStep reads the axes and lets drive set engine force, brake and steering per wheel;
 * beforeStep then has Bullet apply them to the chassis, and afterStep places the wheel models. The
 * vehicle exists only between attachChassis and detachChassis, so the methods that use it check
 * for it first or rely on their caller having done so. Bullet's wheels share their indices with
 * `wheels`.
 */
#include "platform/physics/VehicleController.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRaycaster.h"

namespace dig {

namespace {
constexpr float metresPerSecondToKmh = 3.6f;
// Suspension may carry this many times its share of the vehicle's weight before it gives way.
constexpr float suspensionStrength = 4.0f;
constexpr float standardGravity = 9.81f;
// Wheels point down, axles along the vehicle's left (Bullet's convention for right = +x, up = +y, forward = +z).
const btVector3 wheelDown(0, -1, 0);
const btVector3 wheelAxle(-1, 0, 0);
} // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    // Still set only if the component was not switched off first, since switchedOff clears it.
    if (world) world->vehicleOff(*this);
    detachChassis();
}

float VehicleController::currentSpeed() const {
    // The full velocity counts, so sliding and falling add to the speed that drive holds against
    // maxSpeed; 10 m/s reads as 36 km/h.
    const RigidBody* rb = getComponent<RigidBody>();
    return rb ? glm::length(rb->velocity()) * metresPerSecondToKmh : 0.0f;
}

int VehicleController::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void VehicleController::switchedOn() { runtime().service<PhysicsWorld>().vehicleOn(*this); }

void VehicleController::switchedOff() {
    throttle_ = steering_ = 0.0f;
    if (world) world->vehicleOff(*this);
    // Keeps the destructor from signing off a second time.
    world = nullptr;
}

void VehicleController::physicsStep() {
    if (driverCanControl) {
        const InputAxes& axes = runtime().service<InputAxes>();
        throttle_ = std::clamp(axes.axis(throttleAxis), -1.0f, 1.0f);
        steering_ = std::clamp(axes.axis(steeringAxis), -1.0f, 1.0f);
    } else {
        throttle_ = steering_ = 0.0f;
    }
    const float brake = driverCanControl ? std::clamp(runtime().service<InputAxes>().axis(brakeAxis), 0.0f, 1.0f) : 0.0f;
    // Inputs are stored before this check, so throttleInput and steeringInput are current even
    // without a chassis. A body whose chassis is not attached yet just waits; only a missing
    // RigidBody is logged, and only once.
    if (!vehicle_) {
        if (!warnedNoBody_ && !getComponent<RigidBody>()) {
            warnedNoBody_ = true;
            runtime().log().write("VehicleController on " + object().path() + " has no RigidBody; it cannot drive");
        }
        return;
    }
    drive(throttle_, steering_, brake);
}

// The cases are tried in order: no driver control wins over any pedal, then the brake, then
// coasting. With the defaults, a brake of 0.5 gives 1500 N, no throttle gives 60 N, and a pressed
// throttle gives 0.
float VehicleController::brakeFor(float throttle, float brake) const {
    if (!driverCanControl) return idleBrakeForce;
    if (brake > 0.0f) return brake * brakeForce;
    return throttle == 0.0f ? rollingResistance : 0.0f;
}

void VehicleController::drive(float throttle, float steering, float brake) {
    const float brakeNewtons = brakeFor(throttle, brake);
    const bool braking = !driverCanControl || brake > 0.0f;
    // Speed has no sign, so at the limit the engine is cut in reverse as well as forward.
    const bool limited = maxSpeed > 0.0f && currentSpeed() >= maxSpeed;
    const float engine = braking || limited ? 0.0f : throttle * motorForce;
    const float step = runtime().time().fixedDeltaTime();
    const float steer = glm::radians(steering * maxSteeringAngle);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        // Valid because attachChassis adds Bullet's wheels in the order of this list; after adding
        // or removing entries, call rebuildWheels before the next drive.
        const VehicleWheel& w = wheels[static_cast<size_t>(i)];
        vehicle_->applyEngineForce(w.drive ? engine : 0.0f, i);
        // Bullet takes the brake as the largest impulse per step.
        vehicle_->setBrake(brakeNewtons * step, i);
        vehicle_->setSteeringValue(w.steer ? steer : 0.0f, i);
    }
}

void VehicleController::attachChassis(btDiscreteDynamicsWorld& bulletWorld, btRigidBody& chassis, glm::vec3 comOffset,
                                      glm::vec3 scale) {
    // An earlier vehicle must go first, as it points at the old chassis and at the raycaster
    // replaced below.
    detachChassis();
    bulletWorld_ = &bulletWorld;
    chassis_ = &chassis;
    comOffset_ = comOffset;
    scale_ = scale;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
    tuning.m_frictionSlip = frictionSlip;
    // A kinematic chassis has inverse mass 0; falling back to 1 avoids a division by zero.
    const float mass = chassis.getInvMass() > 0.0f ? 1.0f / chassis.getInvMass() : 1.0f;
    // A 1000 kg chassis gives 39240 N, and each wheel receives this same cap through the tuning.
    tuning.m_maxSuspensionForce = mass * standardGravity * suspensionStrength;
    raycaster_ = std::make_unique<physics::VehicleRaycaster>(bulletWorld, chassis, world ? &world->layers() : nullptr);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const VehicleWheel& w : wheels) {
        // Bullet places wheels relative to the centre of mass, not the object's origin: a wheel at
        // y = 0.5 with scale 1 and a mass offset of 0.2 goes in at 0.3.
        const btVector3 at = physics::toBt(w.position * scale - comOffset);
        btWheelInfo& info =
            vehicle_->addWheel(at, wheelDown, wheelAxle, w.suspensionRestLength, w.radius, tuning, w.steer);
        info.m_rollInfluence = rollInfluence;
    }
    // A driven chassis never sleeps: the driver may press the throttle at any moment.
    chassis.setActivationState(DISABLE_DEACTIVATION);
}

void VehicleController::beforeStep(float stepSeconds) {
    // Wheel forces go in before the step rather than after it (where Bullet runs vehicles), so that they and
    // gravity are integrated together and the velocity read between steps is the real one.
    if (vehicle_) vehicle_->updateVehicle(stepSeconds);
}

void VehicleController::detachChassis() {
    if (!vehicle_) return;
    // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so the state is
    // forced; otherwise the body could never sleep again. The chassis must therefore still be
    // alive here.
    chassis_->forceActivationState(ACTIVE_TAG);
    // Released before the raycaster, to which the vehicle holds a raw pointer.
    vehicle_.reset();
    raycaster_.reset();
    bulletWorld_ = nullptr;
    chassis_ = nullptr;
}

void VehicleController::rebuildWheels() {
    if (!vehicle_) return;
    // Taken as references up front, because attachChassis begins by detaching, which nulls both
    // members.
    btDiscreteDynamicsWorld& w = *bulletWorld_;
    btRigidBody& c = *chassis_;
    attachChassis(w, c, comOffset_, scale_);
}

void VehicleController::afterStep() {
    if (!vehicle_) return;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        GameObject* model = wheels[static_cast<size_t>(i)].visual.get();
        if (!model) continue;
        // False asks for the chassis' actual pose instead of the interpolated one, so the models
        // match the transform the step just produced.
        vehicle_->updateWheelTransform(i, false);
        const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
        model->transform().setPositionAndRotation(physics::toGlm(t.getOrigin()), physics::toGlm(t.getRotation()));
    }
}

// These are plain fields without setters, so a write triggers nothing. Forces, brakes, steering
// angle and speed limit are read on each drive, while wheel geometry, suspension, frictionSlip and
// rollInfluence are handed to Bullet in attachChassis and need rebuildWheels to take effect.
DIG_REGISTER_TYPE(VehicleController, t) {
    t.field("wheels", &VehicleController::wheels);
    t.field("driverCanControl", &VehicleController::driverCanControl);
    t.field("throttleAxis", &VehicleController::throttleAxis);
    t.field("steeringAxis", &VehicleController::steeringAxis);
    t.field("brakeAxis", &VehicleController::brakeAxis);
    t.field("motorForce", &VehicleController::motorForce, {0, 1e6});
    t.field("brakeForce", &VehicleController::brakeForce, {0, 1e6});
    t.field("idleBrakeForce", &VehicleController::idleBrakeForce, {0, 1e6});
    t.field("rollingResistance", &VehicleController::rollingResistance, {0, 1e6});
    t.field("maxSteeringAngle", &VehicleController::maxSteeringAngle, {0, 80});
    t.field("maxSpeed", &VehicleController::maxSpeed, {0, 500});
    t.field("suspensionStiffness", &VehicleController::suspensionStiffness, {0.1, 1000});
    t.field("suspensionCompression", &VehicleController::suspensionCompression, {0, 100});
    t.field("suspensionDamping", &VehicleController::suspensionDamping, {0, 100});
    t.field("suspensionTravel", &VehicleController::suspensionTravel, {0, 10});
    t.field("frictionSlip", &VehicleController::frictionSlip, {0, 100});
    t.field("rollInfluence", &VehicleController::rollInfluence, {0, 1});
}

} // namespace dig
