/*
 * Tests the dump truck's Loader through its two chains of timed steps: reaching a destination
 * marker, and tipping the load. TruckSite builds the truck, the machines that can take over and
 * their control panels, and wires them all into the Loader before the first step runs. Tests then
 * move the truck or call the Loader, let time pass, and read angles, active states, driving flags
 * and the camera's anchor. Times are checked on both sides of a delay, so a step that comes too
 * early fails as well as one that comes too late.
 */
#include <gtest/gtest.h>

#include "hauling/HaulingSite.h"
#include "hauling/Loader.h"

namespace dig {
namespace {

// The dump truck on a kinematic body, moved by hand into a destination marker 10 m ahead.
struct TruckSite : test::HaulingSite {
    GameObject* truck = nullptr;
    Loader* loader = nullptr;
    RigidBody* body = nullptr;
    GameObject *tipper = nullptr, *door = nullptr, *pillars = nullptr;
    GameObject *crane = nullptr, *craneControls = nullptr, *activated = nullptr;
    GameObject *excavator = nullptr, *excavatorControls = nullptr;

    explicit TruckSite(int level) : HaulingSite(level) {
        truck = &make("Loader");
        body = &kinematic(*truck);
        truck->addComponent<BoxCollider>().setSize({2, 2, 4});
        truck->addComponent<VehicleController>();
        tipper = &make("Body", truck, {0, 1, -2});
        door = &make("Door", tipper, {0, 0, -2});
        // Starts switched off, so pillars seen after construction were shown by the Loader itself.
        pillars = &off(make("Pillars", truck));
        crane = &machine("MobileCrane");
        craneControls = &off(make("CraneControls"));
        activated = &off(make("Activated"));
        excavator = &machine("Excavator");
        excavatorControls = &off(make("ExcavatorControls"));
        // Added after the objects it refers to, with no step in between, so its references are
        // complete when it first runs.
        loader = &truck->addComponent<Loader>();
        loader->trailer = tipper;
        loader->trailerDoor = door;
        loader->level1Pillars = pillars;
        loader->mobileCrane = crane;
        loader->mobileCraneControls = craneControls;
        loader->activatedObjects = activated;
        loader->excvator = excavator;
        loader->excvatorControls = excavatorControls;
        // Lets the Loader do its start-up work for the stored level, such as showing the pillars
        // at level 1.
        steps(1);
    }
    GameObject& marker(const std::string& tag) {
        return tagged(box("Marker", {0, 1, 10}, {3, 3, 1}, true), tag);
    }
    // The truck jumps straight onto the marker's place; the steps give physics time to notice the
    // overlap.
    void driveIntoMarker() {
        truck->transform().setPosition({0, 0, 10});
        steps(2);
    }
    // Euler angles are read back from 0 to 360, so a tip of -48.523 degrees appears as 311.477.
    float tipAngle() { return tipper->transform().localEulerAngles().x; }
    float doorAngle() { return door->transform().localEulerAngles().z; }
};

TEST(DumpTruck, LevelOneDestinationStopsTheTruckCountsATaskAndHandsOverToTheMobileCrane) {
    TruckSite s(1);
    EXPECT_TRUE(s.pillars->activeSelf()) << "level 1 shows the pillars";
    // A Ref turns false once its object is destroyed, where a plain reference would dangle.
    Ref<GameObject> marker(&s.marker("Destination"));
    s.driveIntoMarker();
    EXPECT_FALSE(marker) << "each marker fires once";
    EXPECT_FLOAT_EQ(s.body->drag(), 200.0f);
    EXPECT_EQ(s.bar->tasksDone(), 1);

    // The two checks fall at about 1.4 and 1.6 s after the marker, on either side of the 1.5 s
    // wait.
    s.seconds(1.4);
    EXPECT_FALSE(test::HaulingSite::driving(*s.crane)) << "the hand-over waits 1.5 s";
    s.seconds(0.2);
    EXPECT_TRUE(test::HaulingSite::driving(*s.crane));
    EXPECT_EQ(s.camera->anchor.get(), s.crane);
    EXPECT_TRUE(s.activated->activeSelf());
    EXPECT_FALSE(s.pillars->activeSelf());
    EXPECT_TRUE(s.craneControls->activeSelf());
    EXPECT_TRUE(s.truck->activeSelf()) << "the truck is left as it is";
    // Arriving at the marker does not take the controls from the truck; the tipping chain below
    // does.
    EXPECT_TRUE(test::HaulingSite::driving(*s.truck));
}

TEST(DumpTruck, LevelOneTipOpensPausesClosesAndThenHandsOverToTheExcavator) {
    TruckSite s(1);
    s.loader->UnloadLoader();
    // Counted from the call, the body is open by 3.05 s, still open at 4.45 s and closed by 7.65
    // s.
    s.seconds(3.05);
    EXPECT_NEAR(s.tipAngle(), 360.0f - 48.523f, 0.01f);
    EXPECT_NEAR(s.doorAngle(), 113.0f, 0.01f);
    s.seconds(1.4);
    EXPECT_NEAR(s.tipAngle(), 360.0f - 48.523f, 0.01f) << "open for 1.5 s";
    s.seconds(3.2);
    EXPECT_NEAR(s.tipAngle(), 0.0f, 0.01f);
    EXPECT_NEAR(s.doorAngle(), 0.0f, 0.01f);
    EXPECT_TRUE(s.truck->activeSelf());

    // Now about 10.25 s after the call: the hand-over follows the closing with a delay of its own.
    s.seconds(2.6);
    EXPECT_EQ(s.camera->anchor.get(), s.excavator);
    EXPECT_TRUE(s.excavatorControls->activeSelf());
    EXPECT_TRUE(test::HaulingSite::driving(*s.excavator));
    EXPECT_FALSE(test::HaulingSite::driving(*s.truck));
    EXPECT_FALSE(s.truck->activeSelf());
    EXPECT_EQ(s.bar->tasksDone(), 0) << "the two chains are independent: no destination, no task";
    EXPECT_FALSE(test::HaulingSite::driving(*s.crane));
}

TEST(DumpTruck, TheBodyTipsOnRealTimeWhileTheGameIsPausedAndTheDoorWaits) {
    TruckSite s(1);
    s.loader->UnloadLoader();
    // Stops game time only after tipping has begun, so the two clocks drift apart from the first
    // step.
    s.t.time().setTimeScale(0.0f);
    s.steps(160); // 3.2 s of real time
    EXPECT_NEAR(s.tipAngle(), 360.0f - 48.523f, 0.01f);
    EXPECT_NEAR(s.doorAngle(), 0.0f, 0.01f) << "the door tween runs on game time";
    s.t.time().setTimeScale(1.0f);
    // Game time starts counting only now, so the body is still open although about 4.6 s of real
    // time have passed.
    s.seconds(1.4);
    EXPECT_NEAR(s.tipAngle(), 360.0f - 48.523f, 0.01f) << "the 1.5 s pause counts game time";
    s.seconds(3.3);
    EXPECT_NEAR(s.tipAngle(), 0.0f, 0.01f);
}

TEST(DumpTruck, AtOtherLevelsTheMarkerStopsTheTruckAndTheTipEndsWithoutHandOvers) {
    TruckSite s(2);
    EXPECT_FALSE(s.pillars->activeSelf());
    Ref<GameObject> marker(&s.marker("Destination"));
    s.driveIntoMarker();
    EXPECT_FALSE(marker);
    EXPECT_FLOAT_EQ(s.body->drag(), 200.0f);
    s.loader->UnloadLoader();
    // Longer than the 10.25 s in which the level 1 chain is seen to finish, so a hand-over would
    // have shown by now.
    s.seconds(12.0);
    EXPECT_NEAR(s.tipAngle(), 0.0f, 0.01f);
    EXPECT_EQ(s.bar->tasksDone(), 0);
    EXPECT_FALSE(test::HaulingSite::driving(*s.crane));
    EXPECT_FALSE(test::HaulingSite::driving(*s.excavator));
    EXPECT_TRUE(s.truck->activeSelf());
}

TEST(DumpTruck, AMarkerWithAnotherTagChangesNothing) {
    TruckSite s(1);
    Ref<GameObject> marker(&s.marker("Finish"));
    s.driveIntoMarker();
    // Longer than the 1.5 s hand-over delay, so a chain started by mistake would be visible.
    s.seconds(2.0);
    EXPECT_TRUE(marker);
    EXPECT_FLOAT_EQ(s.body->drag(), 0.0f);
    EXPECT_EQ(s.bar->tasksDone(), 0);
    EXPECT_FALSE(test::HaulingSite::driving(*s.crane));
}

TEST(DumpTruck, SceneStartedHandOversToTheForkliftAndTheTowerCraneControls) {
    TruckSite s(4);
    GameObject& fork = s.machine("Forklift");
    GameObject& forkDriver = s.off(s.make("Driver", &fork));
    GameObject& towerControls = s.off(s.make("TowerControls"));
    s.loader->forkLifter = &fork;
    s.loader->towerCraneControls = &towerControls;
    // Called directly, as an event in the scene would do; the Loader does not start this switch by
    // itself here.
    s.loader->startSwitchToForklifter();
    EXPECT_TRUE(s.t.log().contains("Switch now"));
    // The switch comes between 2.4 and 2.6 s, later than the mobile crane's.
    s.seconds(2.4);
    EXPECT_FALSE(test::HaulingSite::driving(fork));
    s.seconds(0.2);
    EXPECT_TRUE(test::HaulingSite::driving(fork));
    EXPECT_EQ(s.camera->anchor.get(), &fork);
    EXPECT_TRUE(forkDriver.activeSelf());
    EXPECT_FALSE(s.truck->activeSelf());
    EXPECT_TRUE(test::HaulingSite::driving(*s.truck)) << "the truck's own switch is not touched";

    // The first switch turned the truck off, so it is turned on again for the second one to have
    // something to hide.
    s.truck->setActive(true);
    s.loader->startSwitchToMobileTowerCrane();
    s.seconds(1.6);
    EXPECT_TRUE(towerControls.activeSelf());
    EXPECT_FALSE(s.truck->activeSelf());
}

TEST(DumpTruck, EmptyReferencesAreSkippedWithALogLine) {
    TruckSite s(1);
    // Cleared after the start-up step, so the Loader meets the empty references only when it uses
    // them.
    s.loader->trailer = nullptr;
    s.loader->mobileCrane = nullptr;
    s.loader->UnloadLoader();
    // No time has passed since the call, so the report is made at once and not by a later step.
    EXPECT_TRUE(s.t.log().contains("Loader: trailer is not set"));
    s.marker("Destination");
    s.driveIntoMarker();
    s.seconds(2.0);
    EXPECT_TRUE(s.t.log().contains("Loader: mobileCrane is not set"));
    // An empty crane reference skips only the steps that need the crane; its control panel is a
    // separate reference.
    EXPECT_TRUE(s.craneControls->activeSelf()) << "the other steps still run";
}

} // namespace
} // namespace dig
