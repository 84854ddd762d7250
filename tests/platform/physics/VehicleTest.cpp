/*
 * Drives a simulated 800 kg machine through the axis inputs and checks the motion that results:
 * speed, heading, tilt and distance. Each test builds its own Drive, whose constructor sets up the
 * world and lets the machine settle, so a test starts from rest on the ground. It then sets an
 * axis, lets a stretch of simulated time pass with seconds(), and reads position, speed or
 * heading. An axis keeps its value until it is set again, so a test that changes manoeuvre must
 * reset the axes it no longer wants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/InputAxes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TrackedVehicleController.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr float step = 0.02f;
constexpr int stepsPerSecond = 50;

// A flat ground and one four-wheeled machine of 800 kg on it, facing +z.
template <class Controller = VehicleController> struct Drive {
    // Must stay the first member: the references below are initialised from it, and members are
    // initialised in declaration order.
    test::TestRuntime t;
    InputAxes& axes = t.runtime().service<InputAxes>();
    GameObject& ground = t.make("Ground");
    GameObject& car = t.make("Car");
    RigidBody* body = nullptr;
    Controller* vehicle = nullptr;

    Drive() {
        // The ground box is 1 m thick, so its centre at -0.5 puts the surface at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        // The wheel mounts sit at 0.9 - 0.2 = 0.7 m, which equals spring rest length plus wheel
        // radius (0.3 + 0.4). Changing one of these heights alone makes the machine start with a
        // drop or with squeezed springs.
        car.transform().setPosition({0, 0.9f, 0});
        car.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4.0f});
        body = &car.addComponent<RigidBody>();
        body->setMass(800.0f);
        body->setCenterOfMass({0, -0.3f, 0});
        vehicle = &car.addComponent<Controller>();
        // Both left wheels are added before the right ones, rear before front on each side. The
        // front pair steers and the rear pair drives.
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.3f, 1.3f}) {
                VehicleWheel w;
                w.position = {x, -0.2f, z};
                w.radius = 0.4f;
                w.suspensionRestLength = 0.3f;
                w.steer = z > 0.0f;
                w.drive = z < 0.0f;
                vehicle->wheels.push_back(w);
            }
        seconds(1.0f); // settle on the springs
    }

    // Adding 0.5 rounds to the nearest whole frame. For seconds(step) the product is about 1, and
    // plain truncation could turn a value just below 1 into no frame at all.
    void seconds(float s) { t.runtime().advanceFrames(static_cast<int>(s * stepsPerSecond + 0.5f), step); }
    glm::vec3 at() const { return car.transform().position(); }
    float speed() const { return vehicle->currentSpeed(); }
    // The angle is 0 facing +z and grows towards +x, so a forward of (1, 0, 0) gives 90. It wraps
    // at 180, so a comparison holds only while the machine has turned less than half a circle.
    float headingDegrees() const {
        const glm::vec3 f = car.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST(Vehicles, ThrottleDrivesForwardAndSpeedReadsInKmh) {
    Drive d;
    EXPECT_EQ(d.vehicle->wheelsOnGround(), 4);
    d.axes.setAxis("Vertical", 1.0f);
    d.seconds(3.0f);
    EXPECT_GT(d.at().z, 5.0f) << "forward is +z";
    EXPECT_NEAR(d.at().x, 0.0f, 0.2f);
    EXPECT_FLOAT_EQ(d.vehicle->throttleInput(), 1.0f);
    EXPECT_GT(d.speed(), 20.0f);
    // Speed is the length of the velocity in m/s times 3.6, so 10 m/s reads as 36 km/h. A length
    // has no sign, which is why the reversing check below reads velocity().z instead.
    EXPECT_FLOAT_EQ(d.speed(), glm::length(d.body->velocity()) * 3.6f);

    d.axes.setAxis("Vertical", -1.0f);
    // The machine must first lose its forward speed before it can gain speed backwards, hence the
    // longer time.
    d.seconds(6.0f);
    EXPECT_LT(d.body->velocity().z, -1.0f) << "negative throttle reverses";
}

TEST(Vehicles, Drag200StopsAMovingVehicleWithinAShortDistance) {
    Drive d;
    d.axes.setAxis("Vertical", 1.0f);
    d.seconds(3.0f);
    // Without this, a machine that never got moving would pass the stopping checks below.
    ASSERT_GT(d.speed(), 20.0f);
    const glm::vec3 from = d.at();
    d.body->setDrag(200.0f); // the driver keeps the throttle pressed
    d.seconds(1.0f);
    EXPECT_LT(d.speed(), 1.0f);
    // At more than 20 km/h, about 5.6 m/s, an unbraked machine would cover over 5 m in this
    // second, so 1.5 m shows that the drag beats the engine.
    EXPECT_LT(glm::length(d.at() - from), 1.5f);
}

TEST(Vehicles, WithoutTheDriverItIgnoresThrottleAndBrakesGently) {
    Drive d;
    d.vehicle->driverCanControl = false;
    d.axes.setAxis("Vertical", 1.0f);
    d.axes.setAxis("Horizontal", 1.0f);
    d.seconds(3.0f);
    EXPECT_LT(d.speed(), 0.5f);
    EXPECT_EQ(d.vehicle->throttleInput(), 0.0f);
    // Full steering is held as well, so an unchanged heading shows that both axes are ignored.
    EXPECT_NEAR(d.headingDegrees(), 0.0f, 0.5f);

    // Driving, then handed over: it rolls to a halt rather than stopping dead.
    d.vehicle->driverCanControl = true;
    d.axes.setAxis("Horizontal", 0.0f);
    d.seconds(3.0f);
    ASSERT_GT(d.speed(), 20.0f);
    d.vehicle->driverCanControl = false;
    d.seconds(0.5f);
    // Two samples tell a gentle stop from a hard one: still above 5 km/h after half a second, and
    // below 0.5 km/h after eight more.
    EXPECT_GT(d.speed(), 5.0f);
    d.seconds(8.0f);
    EXPECT_LT(d.speed(), 0.5f);
}

TEST(Vehicles, SteeringRightTurnsRightAndAFullLockTurnDoesNotTipItOver) {
    Drive d;
    d.axes.setAxis("Vertical", 1.0f);
    d.axes.setAxis("Horizontal", 1.0f);
    float lowestUp = 1.0f;
    float firstHeading = 0.0f;
    // Advances one frame at a time for 400 frames, so that the worst tilt is caught even if the
    // machine rights itself again.
    for (int i = 0; i < 8 * stepsPerSecond; ++i) {
        d.seconds(step);
        lowestUp = std::min(lowestUp, d.car.transform().up().y);
        // Read after 51 frames, about one second. Later in the turn the heading can wrap past 180
        // and its sign would no longer tell right from left.
        if (i == stepsPerSecond) firstHeading = d.headingDegrees();
    }
    EXPECT_GT(firstHeading, 5.0f) << "right of +z is +x";
    // The y of the up vector is the cosine of the tilt, so 0.8 allows a lean of about 37 degrees.
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_GT(d.speed(), 10.0f);
}

TEST(Vehicles, ClimbsASmallRamp) {
    Drive d;
    // A 12 degree ramp 5 m long from the ground at z = 7.5 up onto a deck 1.04 m high.
    GameObject& ramp = d.t.make("Ramp");
    ramp.transform().setEulerAngles({-12.0f, 0, 0}); // rises towards +z
    const glm::vec3 lowEnd(0, 0, 7.5f);
    // From the low end, go half the length along the slope and half the thickness down from its
    // surface. The top edge then meets the ground exactly at z = 7.5, without a step for the
    // wheels to hit.
    ramp.transform().setPosition(lowEnd + ramp.transform().forward() * 2.5f - ramp.transform().up() * 0.5f);
    ramp.addComponent<BoxCollider>().setSize({6, 1.0f, 5.0f});
    const glm::vec3 highEnd = lowEnd + ramp.transform().forward() * 5.0f;
    GameObject& deck = d.t.make("Deck");
    // The high end is at y = 5 sin 12° = 1.04 and z = 7.5 + 5 cos 12° = 12.39. The deck's top is
    // level with it, and half its 40 m length is added so that it begins right there.
    deck.transform().setPosition({0, highEnd.y - 0.5f, highEnd.z + 20.0f});
    deck.addComponent<BoxCollider>().setSize({6, 1.0f, 40.0f});
    d.axes.setAxis("Vertical", 1.0f);
    d.seconds(4.0f);
    EXPECT_GT(d.at().z, 14.0f);
    // The body starts 0.9 m above flat ground, so 1.5 can't be reached without the climb.
    EXPECT_GT(d.at().y, 1.5f) << "on the deck, 1 m up";
}

TEST(Vehicles, ATrackedMachineTurnsOnTheSpotAndDrivesStraight) {
    Drive<TrackedVehicleController> d;
    d.axes.setAxis("Horizontal", 1.0f);
    d.seconds(2.0f);
    EXPECT_GT(d.headingDegrees(), 45.0f);
    // Only the ground-plane distance from the starting point counts, so settling on the springs
    // doesn't matter.
    EXPECT_LT(glm::length(glm::vec2(d.at().x, d.at().z)), 1.0f) << "on the spot";

    d.axes.setAxis("Horizontal", 0.0f);
    // The machine now faces wherever the turn left it, so the straight run is measured against
    // this heading and position rather than against +z.
    const float heading = d.headingDegrees();
    const glm::vec3 from = d.at();
    d.axes.setAxis("Vertical", 1.0f);
    d.seconds(3.0f);
    EXPECT_NEAR(d.headingDegrees(), heading, 3.0f);
    EXPECT_GT(glm::length(d.at() - from), 5.0f);
    EXPECT_FLOAT_EQ(d.vehicle->throttleInput(), 1.0f);
}

} // namespace
} // namespace dig
