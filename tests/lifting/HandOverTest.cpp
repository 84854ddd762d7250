/*
 * Checks the lifting levels' hand-overs: a truck reaching its marker, a mixer passing work to a
 * pump, crane or fork lifter, and a pump that unfolds, turns and has places filled. Small sites
 * build the objects a component refers to, then move them by setting positions and advance game
 * time in steps. Most delays are checked from both sides, with a look shortly before the due time
 * and another shortly after. What a hand-over should switch on starts switched off, so a passing
 * check means that the component did it.
 */
#include <gtest/gtest.h>

#include <string>

#include "lifting/FillPlace.h"
#include "lifting/LiftingSite.h"
#include "lifting/Mixture.h"
#include "lifting/PumpFiller.h"
#include "lifting/Trailer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/physics/VehicleController.h"

namespace dig {
namespace {

using test::LiftingSite;

// A truck on a kinematic body with a trigger, driven (teleported) onto a destination marker; a follow camera.
struct DeliverySite : LiftingSite {
    FollowCamera* camera = nullptr;
    GameObject* marker = nullptr;

    explicit DeliverySite(int level) : LiftingSite(level) {
        camera = &make("Camera").addComponent<FollowCamera>();
        marker = &tagged(box("Marker", {0, 0, 40}, {4, 2, 1}), "Destination");
    }
    GameObject& truck(const std::string& name) {
        GameObject& t = box(name, {0, 0, 0}, {2, 2, 5}, true);
        kinematic(t);
        t.addComponent<VehicleController>();
        return t;
    }
    GameObject& vehicle(const std::string& name, glm::vec3 at) {
        GameObject& v = make(name, nullptr, at);
        kinematic(v);
        // Starts without driver control, so that gaining it shows a hand-over took place.
        v.addComponent<VehicleController>().driverCanControl = false;
        return v;
    }
    // A trailer on `truck` with every reference set: the crane it hands over to, its controls, the pose the
    // truck is parked at and the pillars it carries.
    Trailer& trailerOn(GameObject& truck) {
        auto& trailer = truck.addComponent<Trailer>();
        trailer.mobileCrane = &vehicle("Crane", {10, 0, 0});
        trailer.mobileCranControls = &off(make("CraneControls"));
        trailer.level8NewPosition = &pose("ParkPose", {-20, 0, 60}, 90);
        trailer.pillars = &make("Pillars", &truck, {0, 1.5f, -1});
        return trailer;
    }
    GameObject& pose(const std::string& name, glm::vec3 at, float turn) {
        GameObject& p = make(name, nullptr, at);
        p.transform().setLocalEulerAngles({0, turn, 0});
        return p;
    }
    /// Drives onto the marker; returns the game time of the contact step.
    double arrive(GameObject& t) {
        // The first step runs with the truck clear of the marker, so that the move to z 38 begins
        // a new contact with the box at z 40, which the second step reports.
        steps(1);
        t.transform().setPosition({0, 0, 38});
        steps(1);
        return now();
    }
    static bool drives(GameObject& v) { return v.getComponent<VehicleController>()->driverCanControl; }
    static float drag(GameObject& v) { return v.getComponent<RigidBody>()->drag(); }
};

TEST(Trailer, StopsAtTheMarkerAndInLevelEightHandsOverToTheCraneAfterOneAndAHalfSeconds) {
    // The same drive is made in both levels: level 2 shares the braking and the used-up marker,
    // and only level 8 goes on to the crane.
    for (int level : {8, 2}) {
        DeliverySite s(level);
        GameObject& truck = s.truck("Truck");
        Trailer& trailer = s.trailerOn(truck);
        GameObject& crane = *trailer.mobileCrane.get();
        const std::string at = "level " + std::to_string(level);

        s.arrive(truck);
        EXPECT_FLOAT_EQ(DeliverySite::drag(truck), 200.0f) << at;
        s.steps(1);
        EXPECT_EQ(s.t.scene().findPath("Marker"), nullptr) << at << ": each marker fires once";
        // With the step after the contact this is still short of 1.5 s; the further 0.1 s below
        // passes it.
        s.seconds(1.44);
        EXPECT_FALSE(DeliverySite::drives(crane)) << at;
        s.seconds(0.1);
        EXPECT_EQ(DeliverySite::drives(crane), level == 8) << at;
        EXPECT_EQ(trailer.mobileCranControls.get()->activeSelf(), level == 8) << at;
        if (level != 8) continue;
        EXPECT_FALSE(DeliverySite::drives(truck));
        EXPECT_TRUE(truck.getComponent<RigidBody>()->isKinematic());
        EXPECT_FALSE(crane.getComponent<RigidBody>()->isKinematic());
        EXPECT_EQ(s.camera->anchor.get(), &crane);
        // The pillars ride to the parked pose and are left there, at the top of the scene.
        GameObject& pillars = *trailer.pillars.get();
        EXPECT_EQ(pillars.transform().parent(), nullptr);
        // A quarter turn about y takes the pillars' local offset (0, 1.5, -1) to (-1, 1.5, 0);
        // added to the parked pose at (-20, 0, 60) that gives (-21, 1.5, 60).
        EXPECT_NEAR(glm::length(pillars.transform().position() - glm::vec3(-21, 1.5f, 60)), 0.0f, 1e-3f);
    }
}

// A delivery is heard on the truck's own source: a chime when it reaches its marker and, in level 8, a thump
// when the pillars are left on the site. Without a source the truck says so once and still hands over.
TEST(Trailer, ChimesOnArrivalAndThumpsWhenItLeavesThePillars) {
    for (bool withSource : {true, false}) {
        DeliverySite s(8);
        GameObject& truck = s.truck("Truck");
        AudioSource* source = withSource ? &truck.addComponent<AudioSource>() : nullptr;
        Trailer& trailer = s.trailerOn(truck);
        GameObject& crane = *trailer.mobileCrane.get();
        s.arrive(truck);
        s.steps(1);
        if (source) {
            // Taking the sounds also clears them, so the second call below sees only what was
            // played after the arrival.
            const auto arrived = source->takeOneShots();
            ASSERT_EQ(arrived.size(), 1u);
            EXPECT_EQ(ClipSynth::soundFor(arrived[0]), "snap") << arrived[0];
        }
        s.seconds(1.6);
        EXPECT_TRUE(DeliverySite::drives(crane));
        if (source) {
            const auto left = source->takeOneShots();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(ClipSynth::soundFor(left[0]), "thump") << left[0];
        } else {
            // Both the chime and the thump find no source, yet the message is logged a single
            // time.
            EXPECT_EQ(s.t.log().count("Trailer: Truck has no audio source"), 1);
        }
    }
}

// The mixer, with every reference the Parts use, on a truck that reaches its marker.
struct MixerSite : DeliverySite {
    GameObject* truckObject = nullptr;
    Mixture* mixer = nullptr;

    // Gives the mixer two different poses, (5, 0, 50) and (-5, 0, 70), so the truck's final
    // position tells which of them the level's hand-over used.
    explicit MixerSite(int level) : DeliverySite(level) {
        truckObject = &truck("Mixer");
        mixer = &truckObject->addComponent<Mixture>();
        Mixture& m = *mixer;
        m.rotatePart = &make("Drum", truckObject, {0, 1.5f, -1});
        m.btnUnlod = &make("Unload");
        m.fillingParticles = &off(make("Pour"));
        m.controls = &off(make("JobControls"));
        m.thrower = &off(make("Thrower"));
        // Starts at y -4; the tip raises it to -2.22, whether or not the level completes.
        m.fillingConcrete = &make("Fill", nullptr, {0, -4, 0});
        m.newPosition = &pose("ParkPose", {5, 0, 50}, 180);
        m.level7NewPosition = &pose("PumpPose", {-5, 0, 70}, 90);
        m.pumpFillingObject = &make("PumpHopper");
        m.camFollwPart = &make("PumpBoom");
        m.pumpControls = &off(make("PumpControls"));
        m.mixtureControls = &make("DriveControls");
    }
    [[nodiscard]] bool on(const Ref<GameObject>& o) const { return o.get()->activeSelf(); }
};

TEST(Mixture, OtherTagsChangeNothingAndOtherLevelsOnlyStop) {
    MixerSite s(6);
    s.marker->setTag("Finish");
    s.arrive(*s.truckObject);
    s.steps(2);
    EXPECT_NE(s.t.scene().findPath("Marker"), nullptr);
    EXPECT_FLOAT_EQ(DeliverySite::drag(*s.truckObject), 0.0f);
    s.marker->setTag("Destination");
    // Back to the origin first, so that the second arrival is a new contact and not a continuation
    // of the old one.
    s.truckObject->transform().setPosition({0, 0, 0});
    s.arrive(*s.truckObject);
    // Ten seconds outlast the 1.5 s and 8 s delays of levels 5 and 7, so nothing is merely late
    // here.
    s.seconds(10);
    EXPECT_FLOAT_EQ(DeliverySite::drag(*s.truckObject), 200.0f);
    EXPECT_FALSE(s.on(s.mixer->controls));
    EXPECT_FALSE(s.on(s.mixer->pumpControls));
    EXPECT_FALSE(s.on(s.mixer->fillingParticles));
}

TEST(Mixture, LevelFiveParksPulsesUnloadsAndCompletesTwentyTwoSecondsAfterThePress) {
    MixerSite s(5);
    s.arrive(*s.truckObject);
    s.seconds(1.45);
    EXPECT_FALSE(s.on(s.mixer->controls));
    s.seconds(0.1);
    ASSERT_TRUE(s.on(s.mixer->controls));
    EXPECT_NEAR(glm::length(s.truckObject->transform().position() - glm::vec3(5, 0, 50)), 0.0f, 1e-3f);
    // The button pulses between 0.9 and 1 with a period of one second.
    const Transform& button = s.mixer->btnUnlod.get()->transform();
    // The pulse starts at full size when the truck parks, about 1.5 s after the contact. The clock
    // now stands near 2.0 s, half a period on, so the scale is at its low of 0.9; half a second
    // later it is 1 again.
    s.seconds(0.45);
    EXPECT_NEAR(button.localScale().x, 0.9f, 0.01f);
    s.seconds(0.5);
    EXPECT_NEAR(button.localScale().x, 1.0f, 0.01f);
    s.seconds(0.5);
    EXPECT_NEAR(button.localScale().x, 0.9f, 0.01f);

    // The press hides the button at once, the pour begins 2 s later and completion follows at 22
    // s, all counted from the press.
    s.mixer->UnloadMixture();
    const double pressed = s.now();
    EXPECT_FALSE(s.on(s.mixer->btnUnlod));
    s.seconds(1.95);
    EXPECT_FALSE(s.on(s.mixer->fillingParticles));
    s.seconds(0.1);
    EXPECT_TRUE(s.on(s.mixer->fillingParticles));
    // The limit of 30 s keeps a mixer that never completes from hanging the test; the check below
    // then fails instead.
    while (!s.completed() && s.now() - pressed < 30.0)
        s.steps(1);
    EXPECT_NEAR(s.now() - pressed, 22.0, 0.05);
    EXPECT_NEAR(s.mixer->fillingConcrete.get()->transform().localPosition().y, -2.22f, 1e-4f);
}

TEST(Mixture, UnloadingOutsideLevelFiveCompletesNothingAndTheDrumNeverStops) {
    MixerSite s(4);
    s.steps(1);
    EXPECT_TRUE(s.on(s.mixer->thrower)) << "level 4 shows the thrower";
    s.mixer->UnloadMixture();
    s.seconds(23);
    EXPECT_NEAR(s.mixer->fillingConcrete.get()->transform().localPosition().y, -2.22f, 1e-4f);
    EXPECT_FALSE(s.completed());
    // 50 degrees a second about its own x, after the tip as before it.
    Transform& drum = s.mixer->rotatePart.get()->transform();
    const glm::quat before = drum.localRotation();
    s.seconds(1.0);
    // The inverse removes the starting rotation and leaves just the turn made in this second. Its
    // angle is read from the quaternion, so it does not matter where the drum stood or whether an
    // Euler angle wrapped.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * drum.localRotation()));
    EXPECT_NEAR(turned, 50.0f, 1.0f);
}

TEST(Mixture, LevelNinePoursFromTheStart) {
    MixerSite s(9);
    // One step is enough: no arrival and no button press is needed in this level.
    s.steps(1);
    EXPECT_TRUE(s.on(s.mixer->fillingParticles));
    EXPECT_FALSE(s.on(s.mixer->thrower));
}

TEST(Mixture, LevelSevenMovesToThePumpAndShowsItsControlsEightSecondsLater) {
    MixerSite s(7);
    const double arrived = s.arrive(*s.truckObject);
    s.seconds(1.45);
    EXPECT_FALSE(s.on(s.mixer->fillingParticles));
    s.seconds(0.1);
    EXPECT_TRUE(s.on(s.mixer->fillingParticles));
    EXPECT_NEAR(glm::length(s.truckObject->transform().position() - glm::vec3(-5, 0, 70)), 0.0f, 1e-3f);
    EXPECT_EQ(s.camera->anchor.get(), s.mixer->pumpFillingObject.get());
    // The 8 s run from the contact and not from the move to the pump, so about 6.5 s remain when
    // the pour starts. The limit of 10 s ends the wait if the controls never show.
    while (!s.on(s.mixer->pumpControls) && s.now() - arrived < 10.0)
        s.steps(1);
    EXPECT_NEAR(s.now() - arrived, 8.0, 0.05);
    EXPECT_EQ(s.camera->anchor.get(), s.mixer->camFollwPart.get());
}

TEST(Mixture, HandOverToTheCraneSwitchesTheMixerItselfOff) {
    MixerSite s(12);
    Mixture& m = *s.mixer;
    m.crane = &s.make("TowerCrane");
    m.cranPosition = &s.pose("CranePose", {0, 0, 90}, 30);
    m.craneFreak = &s.off(s.make("Freak"));
    m.cranControls = &s.off(s.make("CraneControls"));
    m.placer = &s.off(s.make("Placer"));
    m.activeObjects = &s.off(s.make("Bricks"));
    // Called directly, without driving to a marker first; the hand-over takes effect about 2.5 s
    // later, between the two looks below.
    m.SwitchToCrane();
    s.seconds(2.45);
    EXPECT_FALSE(s.on(m.craneFreak));
    s.seconds(0.1);
    for (const Ref<GameObject>* o : {&m.craneFreak, &m.cranControls, &m.placer, &m.activeObjects})
        EXPECT_TRUE(s.on(*o));
    EXPECT_FALSE(s.on(m.mixtureControls));
    // The component sits on this object, so it switches off its own host while the crane's parts
    // stay on.
    EXPECT_FALSE(s.truckObject->activeSelf());
    EXPECT_NEAR(m.crane.get()->transform().position().z, 90.0f, 1e-4f);
}

TEST(Mixture, HandOverToTheForkLifterPassesTheDriving) {
    MixerSite s(12);
    Mixture& m = *s.mixer;
    auto& rig = s.make("Rig").addComponent<FreeLookRig>();
    GameObject& fork = s.vehicle("ForkLifter", {0, 0, -10});
    GameObject& forkLight = s.off(s.make("Beacon", &fork));
    // The first child is the drum made in MixerSite. It is looked up before the switch so that the
    // same object can be checked afterwards.
    GameObject& mixerFirst = s.truckObject->transform().child(0)->object();
    m.forkLifter = &fork;
    m.forkLifterContrls = &s.off(s.make("ForkControls"));
    m.forLifterPosition = &s.pose("ForkPose", {3, 0, 3}, 0);
    m.activForForklifter = &s.off(s.make("Pallets"));
    m.loader = &s.make("DumpTruck");
    m.loaderPosition = &s.pose("DumpPose", {-3, 0, 3}, 0);
    m.SwitchToForkLifter();
    s.seconds(2.55);
    EXPECT_TRUE(DeliverySite::drives(fork));
    EXPECT_FALSE(DeliverySite::drives(*s.truckObject));
    EXPECT_TRUE(s.on(m.forkLifterContrls));
    EXPECT_FALSE(s.on(m.mixtureControls));
    EXPECT_TRUE(s.on(m.activForForklifter));
    EXPECT_NEAR(fork.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(m.loader.get()->transform().position().x, -3.0f, 1e-4f);
    EXPECT_TRUE(forkLight.activeSelf());
    EXPECT_FALSE(mixerFirst.activeSelf()) << "the mixer's first child goes off";
    EXPECT_EQ(rig.followTarget.get(), &fork);
}

// The pump as a chain of joints with a detector whose collider starts disabled, since switching it
// on is one of the things under test.
struct PumpSite : LiftingSite {
    PumpFiller* pump = nullptr;
    FollowCamera* camera = nullptr;
    GameObject* start = nullptr;

    explicit PumpSite(int level) : LiftingSite(level) {
        camera = &make("Camera").addComponent<FollowCamera>();
        GameObject& root = make("Pump");
        pump = &root.addComponent<PumpFiller>();
        pump->controls = &off(make("PumpControls"));
        pump->controlsParent = &off(make("StartPanel"));
        start = &make("Start", pump->controlsParent.get());
        pump->basePart = &make("Turntable", &root);
        GameObject* at = pump->basePart.get();
        // Each section is made a child of the one before, 2 further along z, from part6 next to
        // the turntable out to part2 at the tip. Turning one section therefore carries all those
        // after it.
        for (Ref<GameObject>* part : {&pump->part6, &pump->part5, &pump->part4, &pump->part3, &pump->part2}) {
            at = &make("Section", at, {0, 0, 2});
            *part = at;
        }
        pump->fillingParticles = &off(make("Pour"));
        GameObject& detector = box("Detector", {0, 0, 0}, {1, 1, 1}, true);
        detector.getComponent<BoxCollider>()->setEnabled(false);
        pump->collectionDetector = &detector;
    }
    [[nodiscard]] bool detecting() const {
        return pump->collectionDetector.get()->getComponent<BoxCollider>()->enabled();
    }
};

TEST(PumpFiller, UnfoldsInTwentyFiveSecondsThenPoursAndDetectsTwoSecondsLater) {
    PumpSite s(7);
    s.steps(1);
    EXPECT_TRUE(s.pump->controlsParent.get()->activeSelf());
    s.pump->StartFilling(s.start);
    const double pressed = s.now();
    EXPECT_FALSE(s.start->activeSelf());
    s.seconds(5.05);
    // The joint next to the turntable has reached -54 degrees 5 s in, long before the unfolding
    // ends at 25 s. The normalized angles are signed, so a reading of 306 counts as -54.
    EXPECT_NEAR(joints::normalized(s.pump->part6.get()->transform().localEulerAngles().z), -54.0f, 1e-2f);
    while (!s.t.log().contains("Start Now") && s.now() - pressed < 30.0)
        s.steps(1);
    EXPECT_NEAR(s.now() - pressed, 25.0, 0.05);
    EXPECT_TRUE(s.pump->controls.get()->activeSelf());
    EXPECT_TRUE(s.pump->fillingParticles.get()->activeSelf());
    EXPECT_NEAR(joints::normalized(s.pump->part2.get()->transform().localEulerAngles().z), -70.0f, 1e-2f);
    EXPECT_NEAR(joints::normalized(s.pump->part3.get()->transform().localEulerAngles().z), 126.0f, 1e-2f);
    s.seconds(1.9);
    EXPECT_FALSE(s.detecting());
    s.seconds(0.15);
    EXPECT_TRUE(s.detecting());
    EXPECT_EQ(s.camera->anchor.get(), nullptr) << "outside level 9 the pump leaves the camera alone";
}

TEST(PumpFiller, TurnButtonsRightWinsAndTheThirdFillingCompletes) {
    PumpSite s(7);
    const Transform& table = s.pump->basePart.get()->transform();
    // The table turns 10 degrees a second: one second to the right gives -10, then two seconds of
    // left alone give -10 + 20 = 10.
    s.pump->DownPointerLeft();
    s.pump->DownPointerRight();
    s.seconds(1.0);
    EXPECT_NEAR(joints::normalized(table.localEulerAngles().y), -10.0f, 0.3f) << "both held: right";
    s.pump->UpPointerRight();
    s.seconds(2.0);
    EXPECT_NEAR(joints::normalized(table.localEulerAngles().y), 10.0f, 0.4f) << "left alone turns back";
    s.pump->UpPointerLeft();

    s.pump->MissionDone();
    s.pump->MissionDone();
    s.steps(2);
    EXPECT_FALSE(s.completed());
    s.pump->MissionDone();
    s.steps(1);
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(s.pump->filled(), 3);
}

TEST(PumpFiller, LevelNineCallsTheCameraToThePumpElevenAndAHalfSecondsIn) {
    PumpSite s(9);
    s.steps(1);
    // Switched off by hand, so that finding it on later can only come from the timed call at about
    // 11.5 s.
    s.pump->controlsParent.get()->setActive(false);
    s.seconds(11.4);
    EXPECT_FALSE(s.pump->controlsParent.get()->activeSelf());
    EXPECT_EQ(s.camera->anchor.get(), nullptr);
    s.seconds(0.2);
    EXPECT_TRUE(s.pump->controlsParent.get()->activeSelf());
    EXPECT_EQ(s.camera->anchor.get(), s.pump->part2.get());
}

// The pump's detector passing over a place fills it once, however often it comes back.
TEST(FillPlace, TheDetectorFillsEachPlaceOnceAndTheThirdCompletes) {
    PumpSite s(7);
    GameObject* detector = s.pump->collectionDetector.get();
    s.kinematic(*detector);
    // Enabled by hand here, in place of the long unfolding that would otherwise come first.
    detector->getComponent<BoxCollider>()->setEnabled(true);
    std::vector<FillPlace*> places;
    for (int i = 0; i < 3; ++i) {
        GameObject& place =
            s.box("Place" + std::to_string(i), {10.0f * static_cast<float>(i + 1), 0, 0}, {2, 1, 2}, true);
        auto& fill = place.addComponent<FillPlace>();
        fill.concrete = &s.off(s.make("Concrete", &place));
        // The call is bound by component and method name, so each place reports to the same pump's
        // counter when it fills.
        EventCall done;
        done.target = &s.pump->object();
        done.component = "PumpFiller";
        done.method = "MissionDone";
        fill.filled.add(done);
        places.push_back(&fill);
    }
    s.steps(1);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            detector->transform().setPosition({10.0f * static_cast<float>(i + 1), 0, 0});
            s.steps(3);
            // Lifted to y 20, clear of the places, so that the next move down is a new entry.
            detector->transform().setPosition({0, 20, 0});
            s.steps(2);
            EXPECT_TRUE(places[static_cast<size_t>(i)]->isFilled());
            EXPECT_TRUE(places[static_cast<size_t>(i)]->concrete.get()->activeSelf());
        }
    }
    // Two passes over three places are six visits, yet the count stays at 3.
    EXPECT_EQ(s.pump->filled(), 3) << "every place counted once";
    s.steps(2);
    EXPECT_TRUE(s.completed());
}

} // namespace
} // namespace dig
