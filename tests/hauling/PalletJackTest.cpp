/*
 * Drives a pallet jack through picking up, carrying and setting down loads, and checks the state
 * it leaves on itself, the load, the forks, the truck and the scene's controls. JackSite builds
 * one scene per test and wires the jack's references to it. Contacts are staged by teleporting the
 * jack with touch() and then running physics steps, so contact events and timed motion happen
 * inside steps() and seconds(). The usual path is load(), touch(), a wait for the slide and the
 * fork rise, then either the drop zone with Unload() or a touch of the truck.
 */
#include <gtest/gtest.h>

#include <string>

#include "hauling/HaulingSite.h"
#include "hauling/PalletJack.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/camera/ChaseCamera.h"

namespace dig {
namespace {

// A jack on a dynamic body without gravity (its contacts with static loads and the truck give collision
// events); it is moved by hand so that it just overlaps what it should touch.
struct JackSite : test::HaulingSite {
    GameObject *jack = nullptr, *forks = nullptr, *driver = nullptr, *button = nullptr;
    PalletJack* pj = nullptr;
    GameObject *truck = nullptr, *truckDriver = nullptr, *placePos = nullptr;
    GameObject *driveControls = nullptr, *jackControls = nullptr, *freeCam = nullptr, *chaseCam = nullptr;
    GameObject *arrows = nullptr, *parking = nullptr;

    // The references on the jack are filled in before the one step at the end, because the level 7
    // test reads the parked pose straight after construction. Whatever a test adds later, such as
    // an audio source, comes after the jack's first step.
    explicit JackSite(int level) : HaulingSite(level) {
        jack = &make("PalletJack");
        RigidBody& rb = jack->addComponent<RigidBody>();
        rb.setUseGravity(false);
        // High drag damps the push that overlapping contacts give the body, so the jack stays
        // about where touch() put it.
        rb.setDrag(50.0f);
        rb.setAngularDrag(50.0f);
        jack->addComponent<BoxCollider>().setSize({1, 1, 2});
        jack->addComponent<VehicleController>();
        driver = &make("Driver", jack);
        // The forks start at -0.73, which is also the bottom height the unload tests compare with.
        forks = &make("Forks", jack, {0, -0.73f, 0.8f});
        GameObject& pose = make("LoadPose", jack, {0, 0.2f, 0.8f});
        button = &off(make("Unload"));
        truck = &machine("Loader");
        tagged(*truck, "Loader");
        // The truck stands 20 m to the side of the line x = 0 on which the loads and zones are
        // placed, so the jack meets it only when a test calls touch() on it.
        truck->transform().setPosition({20, 0, 0});
        truck->addComponent<BoxCollider>().setSize({2, 2, 4});
        truckDriver = &off(make("TruckDriver", truck));
        placePos = &make("PlacePos", truck, {0, 1.5f, -1});
        driveControls = &off(make("DriveControls"));
        jackControls = &make("JackControls");
        freeCam = &make("FreeCam");
        chaseCam = &off(make("ChaseCam"));
        chaseCam->addComponent<ChaseCamera>();
        arrows = &off(make("Arrows"));
        parking = &make("Parking", nullptr, {-5, 0, 3});
        // The quarter turn lets the level 7 test see that the rotation is taken over as well as
        // the position.
        parking->transform().setLocalEulerAngles({0, 90, 0});
        pj = &jack->addComponent<PalletJack>();
        pj->lifter = forks;
        pj->objectPos = &pose;
        pj->btnUnload = button;
        pj->loader = truck;
        pj->loaderPlacePos = placePos;
        pj->driveControls = driveControls;
        pj->forkLifterControl = jackControls;
        pj->freeRegCam = freeCam;
        pj->playerCam = chaseCam;
        pj->arrows = arrows;
        pj->level7Position = parking;
        steps(1);
    }
    // The load gets a child named "Arrow" because the pick-up test expects that child to be
    // switched off once the load is on the forks.
    GameObject& load(const std::string& name, glm::vec3 at) {
        GameObject& l = tagged(box(name, at, {1, 1, 1}), "PickAble");
        make("Arrow", &l, {0, 1, 0});
        return l;
    }
    // Puts the jack's front face 0.05 m into the face of `o` that looks back along -z.
    void touch(GameObject& o, float halfDepth) {
        glm::vec3 p = o.transform().position();
        // The 1.0 is half the jack's 2 m length. For a crate at z = 5 with half depth 0.5 the jack
        // goes to 5 - 1.45 = 3.55, so its front is at 4.55, just past the crate's face at 4.5. A
        // wrong halfDepth would leave a gap and no contact, or a deep overlap.
        p.z -= halfDepth + 1.0f - 0.05f;
        p.y = 0.0f;
        // The identity rotation points the jack along +z, whatever way it faced before.
        jack->transform().setPositionAndRotation(p, glm::quat(1, 0, 0, 0));
        steps(1);
    }
    // Picks a load in front and waits for it to slide on and the forks to rise.
    GameObject& pickOne() {
        GameObject& l = load("Crate", {0, 0, 5});
        touch(l, 0.5f);
        // The first 1.1 s cover the slide onto the forks, the other 1.4 s the rise from -0.73 to
        // 0.5, which is 1.23 m.
        seconds(1.1 + 1.4);
        return l;
    }
    float forkHeight() { return forks->transform().localPosition().y; }
};

// Follows one load through the whole cycle; the waits matter, since the load is parented to the
// forks after the slide and released after the forks are down.
TEST(PalletJack, PicksALoadRaisesTheForksAndLeavesItInTheDropZone) {
    JackSite s(1);
    EXPECT_EQ(s.pj->totalObjects, 0);
    GameObject& crate = s.load("Crate", {0, 0, 5});
    s.touch(crate, 0.5f);
    EXPECT_TRUE(s.t.log().contains("Tag PickAbleName: Crate"));
    EXPECT_TRUE(s.pj->picked);
    EXPECT_EQ(s.pj->myObject.get(), &crate);
    // With its collider off, the carried crate cannot touch anything in the jack's place.
    EXPECT_FALSE(crate.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(test::HaulingSite::driving(*s.jack)) << "not drivable while the load slides on";
    s.seconds(1.1);
    EXPECT_TRUE(test::HaulingSite::driving(*s.jack));
    EXPECT_EQ(crate.transform().parent(), &s.forks->transform());
    EXPECT_FALSE(crate.transform().find("Arrow")->object().activeSelf());
    EXPECT_TRUE(s.pj->moveUp);
    s.seconds(1.4);
    EXPECT_GE(s.forkHeight(), 0.5f);
    EXPECT_LT(s.forkHeight(), 0.5f + 0.02f + 1e-4f) << "at most one step past the top";

    GameObject& zone = s.box("Final", {0, 0, -20}, {4, 4, 4}, true);
    // The jack is 2 m long and the zone 4 m, so at the zone's centre it lies wholly inside.
    s.jack->transform().setPosition(zone.transform().position());
    s.steps(2);
    EXPECT_TRUE(s.button->activeSelf());
    s.pj->Unload();
    s.seconds(1.4);
    EXPECT_LE(s.forkHeight(), -0.73f);
    // One more step after the forks are down leaves room for the release to follow the end of the
    // lowering.
    s.steps(1);
    EXPECT_EQ(crate.transform().parent(), nullptr) << "released at the bottom, where it is";
    EXPECT_EQ(crate.tag(), "Untagged");
    EXPECT_TRUE(s.pj->placed);
    EXPECT_FALSE(s.pj->picked);
    EXPECT_FALSE(s.button->activeSelf());
    // The jack still stands inside the zone here, so these steps would bring the button back if
    // being placed did not hold it down.
    s.steps(5);
    EXPECT_FALSE(s.button->activeSelf()) << "the zone shows no button while placed";
}

TEST(PalletJack, ASecondLoadIsIgnoredWhileOneIsCarried) {
    JackSite s(1);
    GameObject& first = s.pickOne();
    GameObject& second = s.load("Second", {0, 0, 15});
    s.touch(second, 0.5f);
    // The log line proves that the contact was noticed, so the unchanged load below means a
    // refusal and not a miss.
    EXPECT_TRUE(s.t.log().contains("Tag PickAbleName: Second"));
    EXPECT_EQ(s.pj->myObject.get(), &first);
    EXPECT_TRUE(second.getComponent<BoxCollider>()->enabled());
}

TEST(PalletJack, UnloadWithoutALoadLowersTheForksAndReleasesNothing) {
    JackSite s(1);
    // From 0.4 the forks have 1.13 m to go down, within the 1.5 s below.
    s.forks->transform().setLocalPosition({0, 0.4f, 0.8f});
    // Switched on by hand, because the jack is not in a drop zone. It stays on at the end, as
    // nothing was released.
    s.button->setActive(true);
    s.pj->Unload();
    s.seconds(1.5);
    EXPECT_LE(s.forkHeight(), -0.73f);
    EXPECT_FALSE(s.pj->placed);
    EXPECT_TRUE(s.button->activeSelf());
}

// One level and whether touching the truck there passes control to it; the name becomes the suffix
// of the generated test's name, so it may hold only letters, digits and underscores.
struct TruckCase {
    const char* name;
    int level;
    bool handsOver;
};

class PalletJackOntoTruck : public ::testing::TestWithParam<TruckCase> {};

TEST_P(PalletJackOntoTruck, PutsTheLoadOnTheTruckAndHandsOverExceptInLevelsThreeAndNine) {
    JackSite s(GetParam().level);
    GameObject& crate = s.pickOne();
    s.touch(*s.truck, 2.0f);
    EXPECT_EQ(crate.transform().parent(), &s.truck->transform());
    // The load is let go at the first contact, while it still has to slide to its place on the
    // truck.
    EXPECT_EQ(s.pj->myObject.get(), nullptr);
    EXPECT_TRUE(s.pj->picked) << "the jack picks nothing more";
    s.seconds(1.1);
    EXPECT_NEAR(glm::distance(crate.transform().position(), s.placePos->transform().position()), 0.0f, 1e-3f);
    // The handover is checked well after the load has arrived, so that levels 3 and 9 also get the
    // time in which a wrong handover would show.
    s.seconds(2.0);
    const bool over = GetParam().handsOver;
    EXPECT_EQ(test::HaulingSite::driving(*s.truck), over);
    EXPECT_EQ(test::HaulingSite::driving(*s.jack), !over);
    EXPECT_EQ(s.truckDriver->activeSelf(), over);
    EXPECT_EQ(s.driver->activeSelf(), !over);
    EXPECT_EQ(s.driveControls->activeSelf(), over);
    EXPECT_EQ(s.jackControls->activeSelf(), !over);
    EXPECT_EQ(s.freeCam->activeSelf(), !over);
    EXPECT_EQ(s.chaseCam->activeSelf(), over);
    EXPECT_EQ(s.arrows->activeSelf(), over);
    if (over) {
        EXPECT_EQ(s.chaseCam->getComponent<ChaseCamera>()->target.get(), s.truck);
    }
    EXPECT_TRUE(s.jack->activeSelf());

    // Because picked stays true after the truck took the load, a fresh load in front of the jack
    // must leave myObject empty.
    GameObject& another = s.load("Another", {0, 0, 30});
    s.touch(another, 0.5f);
    EXPECT_EQ(s.pj->myObject.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, PalletJackOntoTruck,
                         ::testing::Values(TruckCase{"level1", 1, true}, TruckCase{"level3", 3, false},
                                           TruckCase{"level9", 9, false}, TruckCase{"level5", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PalletJack, AnObjectTaggedLoaderWithAnotherNameIsNotTheTruck) {
    JackSite s(1);
    GameObject& crate = s.pickOne();
    // The tag stays "Loader" and just the name changes, so this fails if the jack goes by the tag
    // alone.
    s.truck->setName("Trailer");
    s.touch(*s.truck, 2.0f);
    EXPECT_EQ(s.pj->myObject.get(), &crate);
    EXPECT_EQ(crate.transform().parent(), &s.forks->transform());
}

TEST(PalletJack, TheTruckBodyMakesTheJackForgetItsLoad) {
    JackSite s(1);
    GameObject& crate = s.pickOne();
    // This box has the name "Truck" but is not given the "Loader" tag. Touching it clears myObject
    // without moving the crate, which stays a child of the forks.
    GameObject& cab = s.box("Truck", {0, 0, 30}, {2, 2, 2});
    s.touch(cab, 1.0f);
    EXPECT_EQ(s.pj->myObject.get(), nullptr);
    s.pj->Unload();
    s.seconds(2.0);
    EXPECT_EQ(crate.transform().parent(), &s.forks->transform()) << "a later unload does not release it";
}

TEST(PalletJack, InLevelSevenItStandsParkedAndCannotBeDriven) {
    JackSite s(7);
    EXPECT_NEAR(glm::distance(s.jack->transform().position(), glm::vec3(-5, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(s.jack->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(test::HaulingSite::driving(*s.jack));
    EXPECT_TRUE(s.jack->isStatic());
}

// The jack's own source hums while the forks move and stops when they stand; the load clunks as it comes onto
// the forks and settles when it is set down, in the drop zone or on the truck. Without a source the jack
// works on in silence and says so once.
TEST(PalletJack, ForksHumWhileMovingAndLoadsSoundAsTheyAreTakenAndSetDown) {
    // Level 3 keeps the jack in charge after the truck is loaded, so no handover mixes into the
    // sounds.
    JackSite s(3);
    auto& source = s.jack->addComponent<AudioSource>();
    source.clip = "forkLift";
    source.loop = true;
    GameObject& crate = s.load("Crate", {0, 0, 5});
    s.touch(crate, 0.5f);
    EXPECT_EQ(source.playCount(), 0) << "nothing while the load slides on";
    s.seconds(1.1);
    EXPECT_EQ(source.lastPlayed(), "forkLift") << "the forks rise at once";
    EXPECT_TRUE(source.isPlaying());
    // Taking the one-shots also empties the list, which is why the check after the unload finds
    // "loadSettle" alone.
    const std::vector<std::string> taken = source.takeOneShots();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], "hookLatch");
    s.seconds(1.4);
    EXPECT_FALSE(source.isPlaying()) << "the forks stand at the top";

    GameObject& zone = s.box("Final", {0, 0, -20}, {4, 4, 4}, true);
    s.jack->transform().setPosition(zone.transform().position());
    s.steps(2);
    s.pj->Unload();
    // Two steps are enough to catch the forks on their way down, when the hum must be running
    // again.
    s.steps(2);
    EXPECT_TRUE(source.isPlaying());
    s.seconds(1.5);
    EXPECT_EQ(crate.transform().parent(), nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"loadSettle"});

    JackSite truck(3);
    auto& truckSource = truck.jack->addComponent<AudioSource>();
    // Picking up already makes a clunk; it is taken and dropped below so that what remains comes
    // from the truck.
    truck.pickOne();
    (void)truckSource.takeOneShots();
    truck.touch(*truck.truck, 2.0f);
    truck.seconds(1.1);
    EXPECT_EQ(truckSource.takeOneShots(), std::vector<std::string>{"loadSettle"});

    // Each clip name used above must be known to the synthesiser, or the jack would ask for a
    // sound that does not exist.
    for (const char* clip : {"forkLift", "hookLatch", "loadSettle"})
        EXPECT_TRUE(ClipSynth::soundFor(clip)) << clip;

    // Picking, rising and lowering all want the source, yet the missing one may be logged a single
    // time.
    JackSite quiet(3);
    quiet.pickOne();
    quiet.pj->Unload();
    quiet.seconds(1.5);
    EXPECT_EQ(quiet.t.log().count("PalletJack: PalletJack has no audio source"), 1);
}

} // namespace
} // namespace dig
