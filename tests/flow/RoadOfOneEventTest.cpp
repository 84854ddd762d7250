/*
 * Plays the shipped level 1 through to level 2 with a scripted machine in place of the real one.
 * Each dump reaches MissionAI, which keeps the progress text; the third leads to GameManager's
 * LevelComplete, the completion panel and its Next button. That button stores level 2 and opens
 * the loading scene, which loads Gameplay again. Progress passes from the first Gameplay scene to
 * the second through Preferences.
 */
#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "flow/MissionAI.h"
#include "platform/data/Reflect.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dig {

/// Stands in for the excavator: each dump counts, reports to the tracker, and the third completes the
/// level 0.1 s later, as the real machine does.
class StandInDigger : public Component {
public:
    int count = 0;
    void dump() {
        ++count;
        // The count is raised before this call, so the tracker's update can take in the dump just
        // made.
        MissionAI::updateRegistered(runtime());
        // Equality starts the routine once; a fourth dump would not start another.
        if (count == kDumpsToFinish) startRoutine(finish());
    }

private:
    static constexpr int kDumpsToFinish = 3;
    Routine finish() {
        co_await wait(0.1);
        if (auto* gm = runtime().findObjectOfType<GameManager>()) gm->LevelComplete();
    }
};

// Registers count and dump by name, so they can be reached without knowing this class.
DIG_REGISTER_TYPE(StandInDigger, t) {
    t.field("count", &StandInDigger::count);
    t.method("dump", &StandInDigger::dump);
}

namespace {

using test::TestRuntime;

TEST(RoadOfOneEvent, ThreeDumpsCompleteLevelOneAndNextPlaysLevelTwoAfterTheLoadingScreen) {
    TestRuntime t(TestRuntime::shippedAssets());
    SceneManager& scenes = t.runtime().scenes();
    scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    test::storeProgress(1, 1);
    scenes.switchNow(scenes.indexOf("Gameplay"));
    Scene& level = t.scene();
    GameObject* machine = level.findPath("Levels/Level1/Machine");
    ASSERT_NE(machine, nullptr);
    auto& digger = machine->addComponent<StandInDigger>();
    level.findPath("Levels/Level1/Tracker")->getComponent<MissionAI>()->ec = machine;
    t.frames(2);
    EXPECT_TRUE(t.log().contains("level 1"));
    EXPECT_TRUE(level.findPath("Levels/Level1")->activeSelf());
    EXPECT_TRUE(level.findPath("Canvas/MissionPanel")->activeSelf()) << "the briefing opens";

    digger.dump();
    EXPECT_EQ(level.findPath("Canvas/GamePlay/Progress/Percent")->getComponent<Text>()->text, "35%");
    digger.dump();
    digger.dump();
    // 0.05 s is still within the 0.1 s delay of finish; the next 0.1 s brings the total to 0.15 s,
    // past it.
    t.seconds(0.05);
    EXPECT_FALSE(t.log().contains("levelcomplete"));
    t.seconds(0.1);
    EXPECT_TRUE(t.log().contains("levelcomplete"));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);

    t.seconds(0.5);
    EXPECT_FALSE(level.findPath("Levels/Level1")->activeSelf());
    EXPECT_NE(level.findPath("Site"), nullptr) << "the level's first child stays in view";
    EXPECT_TRUE(level.findPath("CongratsParticles")->activeSelf());
    EXPECT_FALSE(level.findPath("Canvas/LevelComplete")->activeSelf());
    // Brings the time since the third dump to about 3.65 s; at 0.65 s the panel was still hidden.
    t.seconds(3.0);
    EXPECT_TRUE(level.findPath("Canvas/LevelComplete")->activeSelf());
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 1);

    level.findPath("Canvas/LevelComplete/Card/NextButton")->getComponent<Button>()->pointerClicked(PointerEvent{});
    EXPECT_EQ(Preferences::Instance()->Level(), 2);
    t.frames(1);
    ASSERT_EQ(scenes.activeName(), "LoadingScene");
    const double loadingFrom = t.time().time();
    while (scenes.activeName() == "LoadingScene" && t.time().time() < loadingFrom + 15.0) t.frames(1);
    ASSERT_EQ(scenes.activeName(), "Gameplay");
    EXPECT_GE(t.time().time() - loadingFrom, 9.0);
    t.frames(2);
    // Looks the scene up again, since level refers to the Gameplay scene that the loading screen
    // replaced.
    EXPECT_TRUE(t.scene().findPath("Levels/Level2")->activeSelf());
    EXPECT_FALSE(t.scene().findPath("Levels/Level1")->activeSelf());
    EXPECT_TRUE(t.log().contains("level 2"));
}

} // namespace
} // namespace dig
