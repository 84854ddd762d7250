/*
 * Checks three small scene behaviours: a parking goal that reacts to a tagged car, a follower that
 * goes round a path of points, and a wheel that turns by a fixed angle per frame. The goal tests
 * teleport a car in and out of a trigger box and step the physics, counting the event through a
 * registered test component. The follower and wheel tests advance rendered frames with a chosen
 * length instead, since their results depend on what happens in a single frame.
 */
#include <gtest/gtest.h>

#include "hauling/FollowWayPoints.h"
#include "hauling/GenericParking.h"
#include "hauling/HaulingSite.h"
#include "hauling/WayPoints.h"
#include "hauling/WheelMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/data/Reflect.h"

namespace dig {

/// Counts the calls of a parking goal's event list.
class ParkingCounter : public Component {
public:
    int fired = 0;
    void fire() { ++fired; }
};

// The goal's event list names its target by the strings "ParkingCounter" and "fire", so the type
// and method have to be registered under those names for the call to arrive.
DIG_REGISTER_TYPE(ParkingCounter, t) {
    t.method("fire", &ParkingCounter::fire);
}

namespace {

struct ParkingSite : test::EarthworksSite {
    GameObject* car = nullptr;
    RigidBody* body = nullptr;
    GenericParking* goal = nullptr;
    ParkingCounter* counter = nullptr;

    explicit ParkingSite(bool freeze) {
        car = &tagged(box("Car", {0, 0, 0}, {1, 1, 2}), "Player");
        body = &car->addComponent<RigidBody>();
        body->setUseGravity(false);
        // The zone reaches from z = 8.5 to 11.5 and the car's front starts at z = 1, so nothing
        // has entered when a test begins.
        GameObject& zone = box("Goal", {0, 0, 10}, {3, 3, 3}, true);
        goal = &zone.addComponent<GenericParking>();
        goal->Tag = "Player";
        goal->fixrigidbody = freeze;
        goal->car = body;
        counter = &make("Counter").addComponent<ParkingCounter>();
        goal->completion.add({Ref<GameObject>(&counter->object()), "ParkingCounter", "fire", "", {}});
        steps(1);
    }
    // Moves the car by its transform, which works for a frozen body too. The steps after each move
    // let the entry and then the exit be noticed; without the exit a second call would not count
    // as a new entry.
    void enterAndLeave() {
        car->transform().setPosition({0, 0, 10});
        steps(2);
        car->transform().setPosition({0, 0, 0});
        steps(2);
    }
};

TEST(ParkingGoal, FiresOnceButLogsAndFreezesOnEveryMatchingEntry) {
    ParkingSite s(true);
    s.enterAndLeave();
    EXPECT_EQ(s.counter->fired, 1);
    EXPECT_TRUE(s.body->isKinematic());
    EXPECT_TRUE(s.goal->hasBeenReached());
    // Thawed by hand, so that the kinematic flag at the end can only come from the second entry.
    s.body->setKinematic(false);
    s.enterAndLeave();
    EXPECT_EQ(s.counter->fired, 1) << "the event fires only the first time";
    EXPECT_EQ(s.t.log().count("reached"), 2);
    EXPECT_TRUE(s.body->isKinematic()) << "frozen again";
}

TEST(ParkingGoal, IgnoresOtherTagsAndLeavesTheCarAloneWhenNotFreezing) {
    ParkingSite s(false);
    s.car->setTag("Untagged");
    s.enterAndLeave();
    EXPECT_EQ(s.t.log().count("reached"), 0);
    EXPECT_EQ(s.counter->fired, 0);
    // The unmatched visit must not use up the one-time event, so the same goal still fires once
    // the tag fits.
    s.car->setTag("Player");
    s.enterAndLeave();
    EXPECT_EQ(s.counter->fired, 1);
    EXPECT_FALSE(s.body->isKinematic());
}

// Arriving is heard: the goal's own source chimes once, on the arrival that fires the event; a goal the
// scene gave no source says so in one line and still fires.
TEST(ParkingGoal, ChimesOnceOnArrivalAndWithoutASourceLogsOneLine) {
    ParkingSite s(false);
    auto& source = s.goal->object().addComponent<AudioSource>();
    s.enterAndLeave();
    // The second visit would add a second chime if the sound followed entries and not the event.
    s.enterAndLeave();
    const auto shots = source.takeOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(ClipSynth::soundFor(shots[0]), "snap") << shots[0];

    ParkingSite silent(false);
    silent.enterAndLeave();
    silent.enterAndLeave();
    EXPECT_EQ(silent.counter->fired, 1);
    EXPECT_EQ(silent.t.log().count("GenericParking: Goal has no audio source"), 1);
}

// A square loop of four points, 10 m a side, and a follower standing on the last point.
struct Loop : ::testing::Test {
    test::TestRuntime t;
    WayPoints* path = nullptr;
    GameObject* car = nullptr;
    FollowWayPoints* follower = nullptr;

    void SetUp() override {
        GameObject& root = t.make("Path");
        path = &root.addComponent<WayPoints>();
        const glm::vec3 corners[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}};
        int i = 0;
        for (glm::vec3 c : corners) {
            GameObject& p = t.make("P" + std::to_string(i++), &root);
            p.transform().setPosition(c);
        }
        // The points are children of the path, made in the order of the corners, so index 0 is (0,
        // 0, 10) and index 3 is the origin, where the car stands.
        path->paht_objs = path->collectPoints();
        car = &t.make("Car");
        follower = &car->addComponent<FollowWayPoints>();
        follower->pathToFollow = path;
        follower->speed = 5.0f;
    }
    void frames(int n, float dt) { t.runtime().advanceFrames(n, dt); }
};

TEST_F(Loop, GoesRoundTheLoopAndBackToPointZero) {
    ASSERT_EQ(path->paht_objs.size(), 4u);
    std::vector<int> visited{follower->currentWayPointID};
    // Ten seconds at 5 m/s are about 50 m, or five sides of the square: the targets 0, 1, 2, 3 and
    // 0 are reached and the car ends up heading for 1.
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1, 1.0f / 60.0f);
        // Only changes are noted, so the list holds the order of targets and not one entry per
        // frame.
        if (follower->currentWayPointID != visited.back()) visited.push_back(follower->currentWayPointID);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_GT(car->transform().forward().x, 0.5f) << "turned to face its way along the top side";
}

TEST_F(Loop, AdvancesOnTheDistanceMeasuredBeforeTheMove) {
    // The gap to point 0 is 1.5 m, exactly one frame's travel at 5 m/s for 0.3 s.
    car->transform().setPosition({0, 0, 8.5f});
    frames(1, 0.3f); // moves 1.5 m: ends on the point, measured 1.5 m (beyond reach) before
    EXPECT_EQ(follower->currentWayPointID, 0);
    EXPECT_NEAR(glm::distance(car->transform().position(), glm::vec3(0, 0, 10)), 0.0f, 1e-5f);
    frames(1, 0.3f);
    EXPECT_EQ(follower->currentWayPointID, 1) << "the next frame measures 0";
}

TEST_F(Loop, WithNoSpeedItStaysButTurnsTowardsItsPoint) {
    follower->speed = 0.0f;
    car->transform().setPosition({0, 0, 0});
    // The car faces +x while point 0 lies along +z, so it has a quarter turn to make without any
    // travel.
    car->transform().setLocalEulerAngles({0, 90, 0});
    frames(120, 1.0f / 60.0f);
    EXPECT_EQ(car->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_GT(car->transform().forward().z, 0.99f);
}

TEST_F(Loop, AnIndexOutsideThePathIsReportedOnceAndSkipped) {
    // Valid indexes are 0 to 3. Three frames run with the bad one, so a report per frame would be
    // counted three times.
    follower->currentWayPointID = 7;
    frames(3, 1.0f / 60.0f);
    EXPECT_EQ(t.log().count("FollowWayPoints: Car has no way point 7"), 1);
    EXPECT_EQ(car->transform().position(), glm::vec3(0, 0, 0));
}

TEST(WheelMover, TurnsAboutEachChosenAxisInTheOrderXYZByDegreesPerFrame) {
    test::TestRuntime t;
    GameObject& wheel = t.make("Wheel");
    GameObject& expected = t.make("Expected");
    auto& m = wheel.addComponent<WheelMover>();
    m.X = m.Z = true;
    m.turnSpeed = 10.0f;
    m.direction = -1.0f;
    // The 0.1 s frame must not matter: each frame turns by 10 * -1 = -10 degrees, where scaling by
    // time would give -1.
    t.runtime().advanceFrames(3, 0.1f);
    for (int i = 0; i < 3; ++i) {
        // Turns about different axes do not commute, so X comes before Z within each frame; 30
        // degrees of X followed by 30 of Z would end in another pose.
        expected.transform().rotate({-10, 0, 0}, Space::Self);
        expected.transform().rotate({0, 0, -10}, Space::Self);
    }
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    const float same = std::abs(glm::dot(wheel.transform().rotation(), expected.transform().rotation()));
    EXPECT_NEAR(same, 1.0f, 1e-5f);
}

} // namespace
} // namespace dig
