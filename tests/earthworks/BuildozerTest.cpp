/*
 * Runs the bulldozer's scoop, tip and hand-over sequences on a simulated site and checks their
 * timing from both sides of each limit. A scoop has to finish before a tip is accepted, and
 * requests made while the bucket is busy are dropped. Each tip lowers the count of remaining
 * piles, and depending on the level this raises a heap, swaps containers or passes the driving to
 * the truck or the mixer. One fixture builds the whole scene, so a test chooses only the level and
 * the number of piles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earthworks/Buildozer.h"
#include "earthworks/EarthworksSite.h"
#include "earthworks/JointStep.h"
#include "earthworks/PileReach.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/physics/VehicleController.h"

namespace dig {
namespace {

// Reads the X angle through the joint helper, so arm and bucket can be compared with signed limits
// such as -30.
float pitchOf(GameObject* o) { return joints::angleOf(o->transform(), joints::EulerAxis::X); }

// A bulldozer with every object its branches touch, a dump truck and a mixer to hand over to, and `piles`
// piles tagged "PickAble".
struct DozerSite : test::EarthworksSite {
    GameObject *dozer = nullptr, *arm = nullptr, *bucket = nullptr, *load = nullptr;
    VehicleController* drive = nullptr;
    Buildozer* bz = nullptr;
    GameObject *truck = nullptr, *mixer = nullptr, *heap = nullptr, *mixerPlace = nullptr;
    VehicleController *truckDrive = nullptr, *mixerDrive = nullptr;
    ChaseCamera* chase = nullptr;
    FreeLookRig* rig = nullptr;
    // Plain pointers: a scooped pile is destroyed about 1 s after the request, so its entry must
    // not be used again.
    std::vector<GameObject*> piles;
    std::vector<GameObject*> panels;

    DozerSite(int level, int pileCount) : EarthworksSite(level) {
        dozer = &make("Bulldozer");
        make("Cab", dozer);
        drive = &dozer->addComponent<VehicleController>();
        arm = &make("Arm", dozer, {0, 1, 1.5f});
        bucket = &make("Bucket", arm, {0, 0, 1});
        load = &off(make("Load", bucket));
        truck = &make("Truck", nullptr, {10, 0, 0});
        off(make("TruckShown", truck));
        truckDrive = &truck->addComponent<VehicleController>();
        // Both other vehicles start undrivable, so a test can tell exactly when control is handed
        // over.
        truckDrive->driverCanControl = false;
        truck->setStatic(true);
        mixer = &make("Mixer", nullptr, {-10, 0, 0});
        off(make("MixerShown", mixer));
        mixerDrive = &mixer->addComponent<VehicleController>();
        mixerDrive->driverCanControl = false;
        mixerPlace = &make("MixerPlace", nullptr, {-4, 0, 6});
        mixerPlace->transform().setLocalEulerAngles({0, 90, 0});
        heap = &off(make("UpComing", nullptr, {0, -2, 8}));
        // The chase camera starts off and the free one on, so the switch made by the truck
        // hand-over is visible.
        GameObject& chaseCam = off(make("ChaseCam"));
        chase = &chaseCam.addComponent<ChaseCamera>();
        chase->target = dozer;
        GameObject& freeCam = make("FreeCam");
        rig = &freeCam.addComponent<FreeLookRig>();
        rig->followTarget = dozer;
        for (int i = 0; i < pileCount; ++i) piles.push_back(&tagged(make("Pile" + std::to_string(i), nullptr, {0, 0, 4.0f + i}), "PickAble"));
        // Carries the same tag but is inactive, so it must not be counted: three piles still give
        // "Total Objects: 3".
        tagged(off(make("HiddenPile")), "PickAble");

        bz = &dozer->addComponent<Buildozer>();
        bz->front = arm;
        bz->hand = bucket;
        bz->handAngleMax = 40.0f;
        bz->handMesh = load;
        // Both dust objects wait far below the site, so dust found under the bucket must have been
        // put there by the machine.
        bz->loadParticles = &make("LoadDust", nullptr, {0, -50, 0});
        bz->unloadParticles = &make("UnloadDust", nullptr, {0, -50, 0});
        bz->upcomingSand = heap;
        bz->loader = truck;
        bz->mixture = mixer;
        bz->mixturePositio = mixerPlace;
        bz->playerCam = &chaseCam;
        bz->freeRegCame = &freeCam;
        bz->level9Position = &make("ParkingPlace", nullptr, {20, 0, -5});
        bz->container1 = &make("Container1");
        bz->container2 = &off(make("Container2"));
        // Each panel starts in the state opposite to the one a hand-over leaves it in, so a switch
        // that is forgotten fails a check.
        bz->driveControls = &panel("DriveControls", false);
        bz->buildozerControls = &panel("DozerControls", true);
        bz->buldozerControls = &panel("DozerControls2", true);
        bz->level6Arrows = &panel("Level6Arrows", false);
        bz->arrows3 = &panel("Arrows3", false);
        bz->animatObject = &panel("Cue", true);
        bz->loaderSand = &panel("TruckSand", false);
        bz->mixtureControls = &panel("MixerControls", false);
        bz->activForMixturelevel9 = &panel("MixerTask", false);
        // Runs one step once every reference is set, so the machine has counted its piles and
        // applied its level before the test body begins.
        steps(1);
    }
    GameObject& panel(const std::string& name, bool on) {
        GameObject& p = make(name);
        p.setActive(on);
        return p;
    }
    // Looks up inactive objects too. The result is used unchecked, so the path must exist in the
    // scene.
    [[nodiscard]] bool on(const char* name) { return t.scene().findPath(name)->activeSelf(); }
    /// Scoops the next pile and tips it: 2 s of scooping, then the 2 s tip. Ends as the tip ends.
    void cycle(int pile) {
        bz->LoadFront(piles[static_cast<size_t>(pile)]);
        // Waits 0.1 s beyond the 2 s in which the bucket is busy, so that the tip is accepted.
        seconds(2.1);
        bz->UnloadFront();
        seconds(2.0);
    }
};

TEST(Buildozer, ScoopAndTipTakeTheDrivingAwayRemoveThePileAndReturnToRestSixSecondsAfterTheTip) {
    DozerSite s(2, 3);
    EXPECT_TRUE(s.t.log().contains("Total Objects: 3")) << "active piles only";
    // A Ref turns false once its object is destroyed, whereas the raw pointer in piles would
    // dangle.
    Ref<GameObject> pile(s.piles[0]);

    s.bz->UnloadFront();
    EXPECT_EQ(s.bz->totalObjects, 3) << "an empty bucket tips nothing";
    s.bz->LoadFront(s.piles[0]);
    EXPECT_FALSE(s.drive->driverCanControl);
    EXPECT_TRUE(s.load->activeSelf());
    s.seconds(0.5);
    s.bz->LoadFront(s.piles[1]); // a second request while the bucket works is ignored
    // Now 0.9 s after the request; the next wait brings it to 1.1 s, so the two checks enclose the
    // removal at 1 s.
    s.seconds(0.4);
    EXPECT_TRUE(pile) << "the pile goes 1 s after the request";
    s.seconds(0.2);
    EXPECT_FALSE(pile);
    ASSERT_NE(s.t.scene().findPath("Pile1"), nullptr);
    s.seconds(0.8);
    EXPECT_FALSE(s.drive->driverCanControl) << "no driving during the first 2 s";
    s.seconds(0.2);
    EXPECT_TRUE(s.drive->driverCanControl);
    s.bz->LoadFront(s.piles[1]); // loaded: nothing happens
    // Long enough for an accepted second request to have removed Pile1, which must still be there.
    s.seconds(2.6);
    EXPECT_NEAR(pitchOf(s.arm), -30.0f, 1e-3f) << "carried at frontAngleMin";
    EXPECT_NE(s.t.scene().findPath("Pile1"), nullptr);

    s.bz->UnloadFront();
    // The count drops as soon as the tip is requested, not when the tip ends.
    EXPECT_EQ(s.bz->totalObjects, 2);
    EXPECT_TRUE(s.t.log().contains("Total Objects: 2"));
    EXPECT_FALSE(s.drive->driverCanControl);
    s.seconds(1.0);
    s.bz->UnloadFront(); // still tipping: ignored
    EXPECT_EQ(s.bz->totalObjects, 2);
    // Now 1.9 s after the tip was requested, and 2.1 s after the next wait, which encloses the end
    // of the 2 s lock.
    s.seconds(0.9);
    EXPECT_FALSE(s.drive->driverCanControl) << "no driving during the 2 s tip";
    s.seconds(0.2);
    const double tipEnd = s.now();
    EXPECT_TRUE(s.drive->driverCanControl);
    EXPECT_FALSE(s.load->activeSelf());
    const Transform* dust = s.bucket->transform().find("UnloadDust");
    ASSERT_NE(dust, nullptr) << "the unload dust rides on the bucket";
    EXPECT_EQ(dust->localPosition(), glm::vec3(0, 0, 0.85f));

    // The bucket is still at handAngleMax, which the fixture sets to 40, just before the 6 s rest
    // runs out.
    s.seconds(5.8);
    EXPECT_NEAR(pitchOf(s.bucket), 40.0f, 1e-3f) << "still tipped " << s.now() - tipEnd << " s after the tip";
    // 8.2 s after the tip: the 6 s pause is over and both joints have had time to turn back to 0.
    s.seconds(2.4);
    EXPECT_NEAR(pitchOf(s.bucket), 0.0f, 1e-3f);
    EXPECT_NEAR(pitchOf(s.arm), 0.0f, 1e-3f);
    EXPECT_EQ(s.bucket->transform().find("UnloadDust"), nullptr) << "the dust goes after 5 s";
}

TEST(Buildozer, HandsOverToTheDumpTruckInLevelSixTwoSecondsAfterTheThirdTip) {
    DozerSite s(6, 10);
    // Three cycles take the count from 10 to 7. The last one returns as its tip ends, so the 2 s
    // delay is measured from here.
    for (int i = 0; i < 3; ++i) s.cycle(i);
    EXPECT_EQ(s.bz->totalObjects, 7);
    s.seconds(1.9);
    EXPECT_FALSE(s.truckDrive->driverCanControl);
    s.seconds(0.2);
    EXPECT_TRUE(s.truckDrive->driverCanControl);
    EXPECT_FALSE(s.drive->driverCanControl);
    EXPECT_EQ(s.chase->target.get(), s.truck);
    EXPECT_TRUE(s.on("ChaseCam"));
    EXPECT_FALSE(s.on("FreeCam"));
    EXPECT_TRUE(s.on("DriveControls"));
    EXPECT_FALSE(s.on("DozerControls"));
    EXPECT_TRUE(s.on("Level6Arrows"));
    EXPECT_TRUE(s.on("Arrows3"));
    EXPECT_FALSE(s.on("Cue"));
    EXPECT_TRUE(s.on("TruckSand"));
    EXPECT_FALSE(s.on("UpComing"));
    EXPECT_FALSE(s.on("Bulldozer/Cab"));
    EXPECT_TRUE(s.on("Truck/TruckShown"));
    EXPECT_FALSE(s.truck->isStatic());
}

TEST(Buildozer, HandsOverToTheMixerInLevelNineTwoAndAHalfSecondsAfterTheFourthTip) {
    DozerSite s(9, 20);
    // Four cycles leave 16 of the 20 piles. The checks at 2.4 and 2.6 s enclose the delay of 2.5
    // s.
    for (int i = 0; i < 4; ++i) s.cycle(i);
    EXPECT_EQ(s.bz->totalObjects, 16);
    s.seconds(2.4);
    EXPECT_FALSE(s.mixerDrive->driverCanControl);
    s.seconds(0.2);
    EXPECT_TRUE(s.mixerDrive->driverCanControl);
    EXPECT_FALSE(s.drive->driverCanControl);
    EXPECT_TRUE(s.on("Mixer/MixerShown"));
    // The mixer was built at (-10, 0, 0), so matching the place and its 90 degree heading shows
    // that it was moved there.
    EXPECT_NEAR(glm::distance(s.mixer->transform().position(), s.mixerPlace->transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(s.mixer->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(s.on("DriveControls"));
    EXPECT_TRUE(s.on("MixerControls"));
    EXPECT_FALSE(s.on("DozerControls2"));
    EXPECT_TRUE(s.on("MixerTask"));
    EXPECT_EQ(s.rig->followTarget.get(), s.mixer);
    EXPECT_FALSE(s.on("UpComing"));
    EXPECT_FALSE(s.truckDrive->driverCanControl) << "the dump truck is not part of this hand-over";
}

TEST(Buildozer, RaisesTheHeapOnEveryUnloadInLevelsFourToNineAndOnlyThere) {
    struct Case {
        int level;
        bool rises;
    };
    // Level 7 lies between levels that raise the heap but does not do so itself.
    for (const Case c : {Case{4, true}, Case{5, true}, Case{6, true}, Case{9, true}, Case{2, false}, Case{7, false}}) {
        DozerSite s(c.level, 30);
        s.cycle(0);
        s.seconds(1.6);
        s.cycle(1);
        s.seconds(1.6);
        EXPECT_EQ(s.on("UpComing"), c.rises) << "level " << c.level;
        // The heap starts at y = -2, and the two unloads lift it by 1 in total.
        EXPECT_NEAR(s.heap->transform().position().y, c.rises ? -1.0f : -2.0f, 1e-4f) << "level " << c.level;
        EXPECT_FALSE(s.truckDrive->driverCanControl || s.mixerDrive->driverCanControl)
            << "level " << c.level << " hands over to nobody at 28 piles left";
    }
}

TEST(Buildozer, SwapsTheContainersInLevelOneWhenThreePilesAreLeft) {
    DozerSite s(1, 5);
    s.cycle(0);
    EXPECT_TRUE(s.on("Container1"));
    // The second tip leaves 3 of the 5 piles, which triggers the swap; after the first, with 4
    // left, Container1 still shows.
    s.cycle(1);
    EXPECT_FALSE(s.on("Container1"));
    EXPECT_TRUE(s.on("Container2"));
    EXPECT_EQ(s.t.log().count("Total Objects: 3"), 2) << "the swap writes the count once more";
    EXPECT_FALSE(s.on("UpComing"));
}

// The scoop button asks for the pile the bucket touches; the buttons show only when they would do something.
TEST(Buildozer, TheScoopButtonTakesThePileInReachAndTheButtonsShowWhenUseful) {
    DozerSite s(2, 0);
    // Starts well away from the pile at z = 6, so the first request finds nothing to scoop.
    GameObject& reach = s.box("Reach", {0, 0, -20}, {2, 2, 2}, true);
    s.kinematic(reach);
    auto& pr = reach.addComponent<PileReach>();
    pr.buildozer = s.bz;
    GameObject& scoop = s.off(s.make("ScoopButton"));
    GameObject& tip = s.off(s.make("TipButton"));
    pr.scoopButton = &scoop;
    pr.tipButton = &tip;
    // Built as a physics box, because the reach finds piles by contact.
    Ref<GameObject> pile(&s.tagged(s.box("Pile", {0, 0, 6}, {2, 1, 2}, true), "PickAble"));
    s.steps(2);

    pr.Scoop();
    EXPECT_TRUE(s.t.log().contains("PileReach: no pile in reach"));
    EXPECT_FALSE(scoop.activeSelf());
    reach.transform().setPosition({0, 0, 6});
    // Gives the physics time to notice the contact after the move.
    s.steps(2);
    EXPECT_TRUE(scoop.activeSelf());
    EXPECT_FALSE(tip.activeSelf());
    pr.Scoop();
    s.steps(1);
    EXPECT_FALSE(scoop.activeSelf()) << "hidden while the bucket works";
    s.seconds(1.1);
    EXPECT_FALSE(pile) << "the pile in reach was the one scooped";
    // About 2.1 s after the request the scoop is finished: the bucket holds its load and the tip
    // button takes over.
    s.seconds(1.0);
    EXPECT_TRUE(s.bz->holdsLoad());
    EXPECT_TRUE(tip.activeSelf());
    s.bz->UnloadFront();
    s.steps(1);
    EXPECT_FALSE(tip.activeSelf());
    s.seconds(2.1);
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_FALSE(scoop.activeSelf()) << "no pile left in reach";
}

TEST(Buildozer, StandsParkedAndUndrivableInLevelTen) {
    DozerSite s(10, 2);
    // The machine was built at the origin and has been moved to the object assigned to
    // level9Position, which is used here in level 10.
    EXPECT_EQ(s.dozer->transform().position(), glm::vec3(20, 0, -5));
    EXPECT_FALSE(s.drive->driverCanControl);
    EXPECT_TRUE(s.on("Cue"));
    EXPECT_TRUE(s.dozer->isStatic());
}

} // namespace
} // namespace dig
