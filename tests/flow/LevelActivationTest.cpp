#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "flow/LooseChunkCount.h"
#include "flow/MissionAI.h"
#include "flow/MissionUI.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Text.h"

namespace dig {

/// Stands in for a machine's counters (`count` of the excavator or hook, `count1` of the front loader).
class CounterStandIn : public Component {
public:
    int count = 0;
    float count1 = 0.0f;
};

// The tracker is handed the machine's GameObject, not this type, so the names registered here tie
// the counters to it. Changing a string would cut that tie although the code still compiles.
DIG_REGISTER_TYPE(CounterStandIn, t) {
    t.field("count", &CounterStandIn::count);
    t.field("count1", &CounterStandIn::count1);
}

namespace {

using test::GameplayScene;
using test::TestRuntime;

TEST(LevelActivation, FirstPlayShowsTheTutorialInsteadOfALevelAndNoBriefing) {
    TestRuntime t;
    // The third argument makes the difference: the briefing test further down stores the same
    // level without it and does get its panel.
    test::storeProgress(2, 2, false);
    GameplayScene g(t);
    GameObject& tutorial = t.make("Tutorial");
    tutorial.setActive(false);
    g.levels->tutorial = &tutorial;
    GameObject& briefing = t.make("Briefing");
    briefing.setActive(false);
    auto& mission = t.make("Mission").addComponent<MissionUI>();
    mission.panelMission = &briefing;
    t.frames(1);
    EXPECT_TRUE(tutorial.activeSelf());
    for (GameObject* root : g.roots) EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(briefing.activeSelf());
    EXPECT_FALSE(t.log().contains("level 2"));
}

TEST(LevelActivation, TheStoredLevelOrTheTestLevelIsSwitchedOnAndLogged) {
    struct Case {
        bool testMode;
        int stored, testNum, expectedRoot;
        const char* line;
    };
    // Row one has test mode off, so testNum 1 is ignored and stored level 2 switches on root 1.
    // Row two has it on, so testNum 4 beats the stored 2 and switches on root 3. Row three ignores
    // testNum 4 and gives root 0.
    const Case cases[] = {{false, 2, 1, 1, "level 2"}, {true, 2, 4, 3, "level 4"}, {false, 1, 4, 0, "level 1"}};
    for (const Case& c : cases) {
        TestRuntime t;
        test::storeProgress(c.stored, 5);
        GameplayScene g(t, 5);
        GameObject& env = t.make("Environment");
        env.setActive(false);
        g.levels->env = &env;
        g.levels->testLevel = c.testMode;
        g.levels->testLevelNum = c.testNum;
        g.levels->created(); // the activator switches the environment on when it is made
        t.frames(1);
        EXPECT_TRUE(env.activeSelf());
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g.roots[static_cast<size_t>(i)]->activeSelf(), i == c.expectedRoot);
        EXPECT_TRUE(t.log().contains(c.line));
        EXPECT_EQ(Preferences::Instance()->Level(), c.testMode ? c.testNum : c.stored) << "test mode stores its level";
    }
}

// Level 9 asks for element 8, which neither the three roots nor the two missions have. Each
// component reports its own list, and the level line is still logged.
TEST(LevelActivation, ALevelBeyondTheRootsIsLoggedAndTheRunGoesOn) {
    TestRuntime t;
    test::storeProgress(9, 9);
    GameplayScene g(t, 3);
    auto& mission = t.make("Mission").addComponent<MissionUI>();
    mission.missions = {"one", "two"};
    t.frames(2);
    EXPECT_TRUE(t.log().contains("LevelManager: Levels has no element 8"));
    EXPECT_TRUE(t.log().contains("MissionUI: missions has no element 8"));
    EXPECT_TRUE(t.log().contains("level 9"));
}

TEST(LevelActivation, TheBriefingShowsTheMissionOfTheStoredLevel) {
    TestRuntime t;
    test::storeProgress(2, 2);
    GameObject& briefing = t.make("Briefing");
    briefing.setActive(false);
    auto& words = t.make("Words").addComponent<Text>();
    auto& mission = t.make("Mission").addComponent<MissionUI>();
    mission.panelMission = &briefing;
    mission.txtMission = &words;
    mission.missions = {"dig", "park"};
    t.frames(1);
    EXPECT_TRUE(briefing.activeSelf());
    EXPECT_EQ(words.text, "park");
    mission.btnCloseBriefing();
    EXPECT_FALSE(briefing.activeSelf());
}

// A level with a tracker whose three counter sources are one stand-in machine.
struct TrackerScene {
    TestRuntime t;
    MissionAI* tracker = nullptr;
    CounterStandIn* machine = nullptr;
    Image* bar = nullptr;
    Text* percent = nullptr;

    // Call this before touching the pointers, which are null until then; the fixture below does
    // not do it by itself. The single frame comes last so that the tracker starts with its bar,
    // text, manager and machine already wired.
    void build(int level) {
        test::storeProgress(level, 10);
        GameplayScene g(t, 13);
        manager = g.gm;
        machine = &t.make("Machine").addComponent<CounterStandIn>();
        bar = &t.make("Bar").addComponent<Image>();
        // Starts the bar empty, so a level whose tracker draws nothing reads back as 0.
        bar->fillAmount = 0.0f;
        percent = &t.make("Percent").addComponent<Text>();
        tracker = &t.make("Tracker").addComponent<MissionAI>();
        tracker->fill = bar;
        tracker->pe = percent;
        tracker->gm = manager;
        // All three sources share one machine, so a test can set a count without knowing which
        // source the level reads.
        tracker->ec = &machine->object();
        tracker->hk = &machine->object();
        tracker->fl = &machine->object();
        t.frames(1);
    }
    GameManager* manager = nullptr;
};

struct Tracker : ::testing::Test, TrackerScene {};

TEST(TrackerProgress, ShowsEachLevelsCounterAsAClampedPercentage) {
    struct Case {
        int level, count;
        float count1;
        const char* text;
        float fill;
    };
    // In level 1 one unit gives 35%, so three would make 105% and are held at 100%. Level 11
    // follows count1, where 2 gives 18%. Levels 2, 12 and 13 leave the text empty and the bar at 0
    // even with both counters at 9.
    const Case cases[] = {
        {7, 50, 0, "100%", 1.0f}, {7, 2, 0, "5%", 0.05f},  {1, 3, 0, "100%", 1.0f}, {1, 1, 0, "35%", 0.35f},
        {5, 1, 0, "35%", 0.35f},  {9, 1, 0, "33%", 0.33f}, {4, 1, 0, "50%", 0.5f},  {10, 1, 0, "25%", 0.25f},
        {11, 0, 2, "18%", 0.18f}, {2, 9, 9, "", 0.0f},     {12, 9, 9, "", 0.0f},    {13, 9, 9, "", 0.0f},
    };
    for (const Case& c : cases) {
        TrackerScene f;
        f.build(c.level);
        f.machine->count = c.count;
        f.machine->count1 = c.count1;
        f.tracker->UpdateMe();
        EXPECT_EQ(f.percent->text, c.text) << "level " << c.level << " count " << c.count;
        EXPECT_NEAR(f.bar->fillAmount, c.fill, 1e-6f) << "level " << c.level;
        // Waits well beyond the tenth of a second that a demolition level needs, so a delayed
        // completion would show in the log.
        f.t.seconds(1.0);
        EXPECT_FALSE(f.t.log().contains("levelcomplete")) << "only the demolition levels complete here";
    }
}

TEST_F(Tracker, DemolitionLevelsCompleteOnceAfterATenthOfASecond) {
    build(3);
    tracker->damageValue = 0.1f;
    auto& chunks = t.runtime().service<LooseChunkCount>();
    for (int i = 0; i < 9; ++i) {
        ++chunks.count;
        MissionAI::updateRegistered(t.runtime());
    }
    EXPECT_EQ(percent->text, "90%");
    t.seconds(0.5);
    EXPECT_FALSE(tracker->completionRequested());

    ++chunks.count;
    MissionAI::updateRegistered(t.runtime());
    EXPECT_EQ(percent->text, "100%");
    // After 0.05 s the 0.1 s delay is still running; the next wait brings the total to 0.15 s,
    // past its end.
    t.seconds(0.05);
    EXPECT_FALSE(t.log().contains("levelcomplete"));
    t.seconds(0.1);
    EXPECT_TRUE(t.log().contains("levelcomplete"));

    // Updates beyond 100% must not start a second completion, and the four seconds leave time for
    // one to show up as another ad call.
    for (int i = 0; i < 3; ++i) {
        ++chunks.count;
        MissionAI::updateRegistered(t.runtime());
    }
    t.seconds(4.0);
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 1) << "later chunks ask for nothing more";
}

TEST_F(Tracker, PercentagesRoundHalvesToTheEvenNeighbour) {
    build(6);
    // 0.125 is exact in binary, so these are true halves: 12.5 goes down to the even 12 and 37.5
    // up to the even 38. Rounding halves upwards would give 13 for the first.
    tracker->damageValue = 0.125f;
    auto& chunks = t.runtime().service<LooseChunkCount>();
    chunks.count = 1;
    tracker->UpdateMe();
    EXPECT_EQ(percent->text, "12%");
    chunks.count = 3;
    tracker->UpdateMe();
    EXPECT_EQ(percent->text, "38%");
}

TEST(TrackerStart, PlacesThePlayerAndSwitchesTheLevelObjects) {
    TestRuntime run;
    test::storeProgress(1, 1);
    GameObject& player = run.make("Player");
    GameObject& pose = run.make("Pose");
    pose.transform().setPosition({3, 1, -2});
    pose.transform().setEulerAngles({0, 90, 0});
    GameObject& shown = run.make("Shown");
    // Starts in the opposite state to the one expected, so the check cannot pass unless the
    // tracker acts.
    shown.setActive(false);
    GameObject& hidden = run.make("Hidden");
    auto& mission = run.make("Tracker").addComponent<MissionAI>();
    mission.palyer = &player;
    mission.levelPos = &pose;
    mission.levelObjects.emplace_back(&shown);
    mission.offObjects.emplace_back(&hidden);
    run.frames(1);
    EXPECT_NEAR(glm::distance(player.transform().position(), glm::vec3(3, 1, -2)), 0.0f, 1e-5f);
    EXPECT_NEAR(player.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
}

TEST(TrackerRegistration, TheFirstTrackerOfEachSceneIsRegisteredAndNoneMeansNothingHappens) {
    TestRuntime t;
    MissionAI::updateRegistered(t.runtime()); // nothing registered: nothing happens
    auto& first = t.make("First").addComponent<MissionAI>();
    t.make("Second").addComponent<MissionAI>();
    t.frames(1);
    EXPECT_EQ(MissionAI::registered(t.runtime()), &first);

    // Once the scene is replaced the lookup gives null, until a tracker of the new scene has
    // started.
    t.runtime().replaceActiveScene("Next", 0);
    EXPECT_EQ(MissionAI::registered(t.runtime()), nullptr) << "the old scene's tracker no longer counts";
    auto& fresh = t.make("Fresh").addComponent<MissionAI>();
    t.frames(1);
    EXPECT_EQ(MissionAI::registered(t.runtime()), &fresh);
    MissionAI::updateRegistered(t.runtime()); // level 1 without an excavator: one line, no crash
    EXPECT_TRUE(t.log().contains("MissionAI: ec is not set"));
}

} // namespace
} // namespace dig
