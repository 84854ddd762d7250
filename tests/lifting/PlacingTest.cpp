#include <gtest/gtest.h>

#include <string>

#include "lifting/Hook.h"
#include "lifting/LiftingSite.h"
#include "lifting/PlacingObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

namespace dig {
namespace {

using test::LiftingSite;

// Sets of loads under parents, each load with its own target pose; loads fly one after another.
struct PlacingSite : LiftingSite {
    PlacingObjects* placer = nullptr;
    Hook* hook = nullptr;
    std::vector<GameObject*> sets;

    PlacingSite(int level, int setCount, int loads, int startSet = 0) : LiftingSite(level) {
        GameObject& root = make("Placer");
        placer = &root.addComponent<PlacingObjects>();
        placer->animationSpeed = 0.5f;
        placer->placing = startSet;
        placer->placer = &off(make("PlaceButton"));
        hook = &make("Tool").addComponent<Hook>();
        hook->isPick = true;
        for (int i = 0; i < setCount; ++i) {
            sets.push_back(&make("Set" + std::to_string(i)));
            placer->placingParents.emplace_back(sets.back());
        }
        for (int i = 0; i < loads; ++i) {
            GameObject& load = make("Load" + std::to_string(i), sets.front(), {static_cast<float>(i), 0, 0});
            GameObject& target = make("Target" + std::to_string(i), nullptr, {static_cast<float>(i), 5, 10});
            target.transform().setLocalEulerAngles({0, 90, 0});
            placer->placingObjects.emplace_back(&load);
            placer->placingObjectsPositions.emplace_back(&target);
        }
    }
    GameObject& load(int i) { return *placer->placingObjects[static_cast<size_t>(i)].get(); }
};

TEST(PlacingObjects, LoadsFlyOneAfterAnotherAndNothingFollowsOutsideTheSetLevels) {
    PlacingSite s(1, 2, 3);
    s.placer->PlacingNow();
    EXPECT_EQ(s.load(0).transform().parent(), nullptr) << "detached at once, keeping its pose";
    s.seconds(0.52);
    EXPECT_EQ(s.placer->count, 1);
    EXPECT_NEAR(s.load(0).transform().position().z, 10.0f, 1e-4f);
    EXPECT_LT(s.load(1).transform().position().z, 5.0f) << "the second flight has just begun";
    s.seconds(1.0);
    EXPECT_EQ(s.placer->count, 3);
    EXPECT_NEAR(s.load(2).transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(s.load(2).transform().eulerAngles().y, 90.0f, 1e-2f);
    s.seconds(3.0);
    EXPECT_FALSE(s.t.log().contains("Calling and placing count is 0")) << "level 1 has no sets that follow";
    EXPECT_FALSE(s.placer->placer.get()->activeSelf());
    EXPECT_EQ(s.placer->placing, 0);
    s.placer->PlacingNow();
    s.seconds(1.0);
    EXPECT_EQ(s.placer->count, 3) << "past the end nothing is set down";
}

// In levels 10, 12 and 13 a finished set brings up the next one 2.5 s later; at the last set only the first
// line is written.
TEST(PlacingObjects, SetsFollowOneAnotherInTheSetLevels) {
    for (int level : {10, 12, 13}) {
        PlacingSite s(level, 2, 2);
        s.placer->PlacingNow();
        s.seconds(1.05);
        const std::string at = "level " + std::to_string(level);
        EXPECT_TRUE(s.t.log().contains("Calling and placing count is 0")) << at;
        EXPECT_TRUE(s.t.log().contains("Placing count: 1")) << at;
        EXPECT_EQ(s.placer->placing, 1) << at;
        EXPECT_TRUE(s.placer->placer.get()->activeSelf()) << at;
        EXPECT_FALSE(s.hook->isPick) << at;
        s.seconds(2.4);
        EXPECT_TRUE(s.sets[0]->activeSelf()) << at << ": not before 2.5 s";
        s.seconds(0.2);
        EXPECT_FALSE(s.sets[0]->activeSelf()) << at;
        EXPECT_TRUE(s.sets[1]->activeSelf()) << at;

        // count is not reset: the next call does nothing; at the last set a further finish only logs.
        PlacingSite last(level, 2, 1, 1);
        last.placer->PlacingNow();
        last.seconds(0.6);
        EXPECT_TRUE(last.t.log().contains("Calling and placing count is 1")) << at;
        EXPECT_FALSE(last.t.log().contains("Placing count: 2")) << at;
        EXPECT_EQ(last.placer->placing, 1) << at;
    }
}

// Sets placed by button or by a crane have no grapple's hook to free: they follow one another all the same,
// and nothing is logged about a hook.
TEST(PlacingObjects, SetsFollowWithoutAHookToFree) {
    PlacingSite s(12, 2, 1);
    s.t.runtime().destroy(s.hook->object());
    s.steps(1);
    s.placer->PlacingNow();
    s.seconds(3.2);
    EXPECT_EQ(s.placer->placing, 1);
    EXPECT_TRUE(s.sets[1]->activeSelf());
    for (const auto& line : s.t.log().captured()) EXPECT_EQ(line.find("Hook"), std::string::npos) << line;
}

// In level 12 the crane is moved (pose, then new parent) only on the hand-over that makes placing 3.
TEST(PlacingObjects, LevelTwelveMovesTheCraneBeforeSetThree) {
    struct Case {
        const char* name;
        int level, startSet;
        bool moved;
    };
    const Case cases[] = {
        {"level 12, placing becomes 3", 12, 2, true},
        {"level 12, placing becomes 2", 12, 1, false},
        {"level 13, placing becomes 3", 13, 2, false},
    };
    for (const Case& c : cases) {
        PlacingSite s(c.level, 5, 1, c.startSet);
        GameObject& crane = s.make("Crane");
        GameObject& pose = s.make("CranePose", nullptr, {30, 0, 5});
        pose.transform().setLocalEulerAngles({0, 45, 0});
        GameObject& parent = s.make("Site2", nullptr, {10, 0, 0});
        s.placer->crane = &crane;
        s.placer->cranePosition = &pose;
        s.placer->cranParent = &parent;
        s.placer->PlacingNow();
        s.seconds(0.6 + 2.6);
        EXPECT_EQ(crane.transform().parent() == &parent.transform(), c.moved) << c.name;
        EXPECT_EQ(glm::length(crane.transform().position() - glm::vec3(30, 0, 5)) < 1e-3f, c.moved) << c.name;
        if (c.moved) {
            EXPECT_NEAR(crane.transform().eulerAngles().y, 45.0f, 1e-2f) << c.name;
        }
        EXPECT_TRUE(s.sets[static_cast<size_t>(c.startSet + 1)]->activeSelf()) << c.name;
    }
}

// Each load clunks as it is taken and settles as it lands, on the placer's own source; without one the loads
// fly on in silence with one log line.
TEST(PlacingObjects, EachLoadSoundsAsItIsTakenAndAsItLands) {
    PlacingSite s(1, 1, 2);
    auto& source = s.placer->object().addComponent<AudioSource>();
    s.placer->PlacingNow();
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"hookLatch"});
    s.seconds(0.52);
    EXPECT_EQ(source.takeOneShots(), (std::vector<std::string>{"loadSettle", "hookLatch"}));
    s.seconds(0.5);
    EXPECT_EQ(source.takeOneShots(), std::vector<std::string>{"loadSettle"});
    for (const char* clip : {"hookLatch", "loadSettle"})
        EXPECT_TRUE(ClipSynth::soundFor(clip)) << clip;

    PlacingSite quiet(1, 1, 2);
    quiet.placer->PlacingNow();
    quiet.seconds(1.1);
    EXPECT_EQ(quiet.placer->count, 2);
    EXPECT_EQ(quiet.t.log().count("PlacingObjects: Placer has no audio source"), 1);
}

} // namespace
} // namespace dig
