/*
 * Follows a level run from its opening fade to completion, game over, pause and the way to the
 * next scene, by calling the controller's methods directly. GameplayScene supplies the panels and
 * level roots, and the stored progress decides which root, joystick look and buttons apply. Time
 * is advanced to just before and just after a delay to pin down when a step happens. Tables of
 * cases give each case a fresh runtime, so log lines and objects from one level do not leak into
 * the next.
 */
#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/AdService.h"

namespace dig {
namespace {

using test::GameplayScene;
using test::TestRuntime;

// The build order is set for this runtime alone; a test that makes its own has to set one again
// before it changes scene.
struct LevelRun : ::testing::Test {
    TestRuntime t;
    void SetUp() override {
        test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")},
                            {"MainMenu", test::emptyScene("MainMenu")}});
    }
};

TEST_F(LevelRun, RepeatedCompletionUnlocksOnceButRunsEveryCompletionRoutine) {
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.frames(1);
    g.gm->LevelComplete();
    g.gm->LevelComplete();
    g.gm->LevelComplete();
    // The three calls share one unlock and one set of log lines, although the interstitial is
    // requested three times, as checked at the end.
    EXPECT_EQ(t.log().count("levelcomplete"), 1);
    EXPECT_EQ(t.log().count("prefs"), 1);
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 2);
    EXPECT_TRUE(g.explosions->activeSelf());

    // Together with the next step this brackets the half second: 0.45 s is before it and 0.55 s
    // after.
    t.seconds(0.45);
    EXPECT_TRUE(g.roots[0]->activeSelf()) << "the root stays until 0.5 s";
    t.seconds(0.1);
    EXPECT_FALSE(g.roots[0]->activeSelf());
    // The path has no parent in it, so it matches once the child stands at the top of the scene
    // and no longer under its level root.
    GameObject* site = t.scene().findPath("Site");
    ASSERT_NE(site, nullptr) << "the first child leaves the root and stays in view";
    EXPECT_TRUE(site->activeInHierarchy());
    EXPECT_TRUE(g.particles->activeSelf());
    EXPECT_FALSE(g.complete->activeSelf());

    t.seconds(3.0);
    EXPECT_TRUE(g.complete->activeSelf());
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 3);
    EXPECT_TRUE(t.runtime().service<AdService>().bannerShown(BannerCorner::BottomLeft));
}

TEST_F(LevelRun, CompletionRaisesTheUnlockedLevelOnlyFromTheNewestLevelAndToTenAtMost) {
    struct Case {
        int level, unlock, expected;
        bool logsPrefs;
    };
    // Level 7 with 7 unlocked gives 8, level 5 with 8 unlocked changes nothing, and level 10 stays
    // at 10. The "prefs" line appears just when the unlocked level goes up.
    const Case cases[] = {{7, 7, 8, true}, {5, 8, 8, false}, {10, 10, 10, false}, {9, 9, 10, true}, {1, 1, 2, true}};
    for (const Case& c : cases) {
        TestRuntime run;
        test::storeProgress(c.level, c.unlock);
        GameplayScene g(run, 10);
        run.frames(1);
        g.gm->LevelComplete();
        EXPECT_EQ(Preferences::Instance()->LevelUnlock(), c.expected) << "level " << c.level;
        EXPECT_EQ(run.log().contains("prefs"), c.logsPrefs) << "level " << c.level;
        // The three lines name the unlocked level first, then the level played.
        const auto& lines = run.log().captured();
        auto at = std::find(lines.begin(), lines.end(), "levelcomplete");
        ASSERT_LE(at + 3, lines.end());
        // This is the value from before the raise: for level 7 the line says 7 although 8 is
        // stored by then.
        EXPECT_EQ(*(at + 1), std::to_string(c.unlock));
        EXPECT_EQ(*(at + 2), std::to_string(c.level));
    }
}

TEST_F(LevelRun, FromLevelTenTheCompletionPanelOffersMoreLevelsInsteadOfNext) {
    for (int level : {9, 10, 11}) {
        TestRuntime run;
        test::storeProgress(level, 10);
        GameplayScene g(run, 13);
        run.frames(1);
        g.gm->LevelComplete();
        // Reads the object's own flag, because the parent panel is still hidden at this moment.
        EXPECT_EQ(g.next->activeSelf(), level < 10) << "level " << level;
        EXPECT_EQ(g.more->activeSelf(), level >= 10) << "level " << level;
    }
}

TEST_F(LevelRun, NextStoresTheFollowingLevelUnlessThisIsTheLastRoot) {
    struct Case {
        int level, stored;
    };
    // With three roots, level 3 has no successor and stays stored as 3, yet the loading scene is
    // still entered.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 3}}) {
        TestRuntime run;
        test::useScenes(run, {{"LoadingScene", test::emptyScene("LoadingScene")}});
        test::storeProgress(c.level, 3);
        GameplayScene g(run, 3);
        run.frames(1);
        // Stops the clock first, so the check for 1 proves that the button restarts it.
        run.time().setTimeScale(0.0f);
        g.gm->btn_Next();
        EXPECT_EQ(Preferences::Instance()->Level(), c.stored) << "from level " << c.level;
        EXPECT_FLOAT_EQ(run.time().timeScale(), 1.0f);
        run.frames(1);
        EXPECT_EQ(run.runtime().scenes().activeName(), "LoadingScene");
    }
}

TEST_F(LevelRun, MainMenuWaitsHalfASecondBehindTheCover) {
    test::storeProgress(2, 3);
    GameplayScene g(t);
    t.frames(1);
    g.gm->btn_MainMenu();
    EXPECT_TRUE(g.pleaseWait->activeSelf());
    // 0.4 s is still inside the wait, and 0.6 s in total is past it.
    t.seconds(0.4);
    EXPECT_NE(t.runtime().scenes().activeName(), "MainMenu") << "still in the level";
    t.seconds(0.2);
    EXPECT_EQ(t.runtime().scenes().activeName(), "MainMenu") << "\"mainMenu\" finds \"MainMenu\"";
    EXPECT_EQ(Preferences::Instance()->Level(), 2);
}

TEST_F(LevelRun, OnlyTheFirstGameOverCountsAndItShowsItsPanelAFrameLater) {
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.frames(1);
    g.gm->GameOver();
    g.gm->GameOver();
    EXPECT_EQ(t.log().count("Game Over Fun"), 1);
    EXPECT_FALSE(g.over->activeSelf());
    // The panels swap one frame after the call, and the ignored second call adds no further
    // interstitial.
    t.frames(1);
    EXPECT_TRUE(g.over->activeSelf());
    EXPECT_FALSE(g.play->activeSelf());
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 1);
}

TEST_F(LevelRun, AGameOverAfterCompletionLeavesTheCompletionPanelAlone) {
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.frames(1);
    g.gm->LevelComplete();
    // The game over comes while the completion panel is still waiting to appear, so it must not
    // take the screen from it.
    g.gm->GameOver();
    t.seconds(4.0);
    EXPECT_TRUE(g.complete->activeSelf());
    EXPECT_FALSE(g.over->activeSelf());
    EXPECT_TRUE(g.play->activeSelf()) << "the completion panel keeps the bars";
}

TEST_F(LevelRun, TheJoystickLookFollowsTheLevelOnceTheTutorialIsDone) {
    struct Case {
        int level;
        const char* sprite;
        bool animatorOn;
    };
    // Levels 8 and 11 keep the scene's sprite with the animator off, while 2 and 12 keep both as
    // they were. The remaining levels replace the sprite and leave the animator on.
    const Case cases[] = {{1, "hand", true},    {10, "hand", true},    {3, "simple", true},  {4, "simple", true},
                          {6, "simple", true},  {7, "simple", true},   {9, "simple", true},  {5, "grapple", true},
                          {8, "scene", false},  {11, "scene", false},  {2, "scene", true},   {12, "scene", true}};
    for (const Case& c : cases) {
        TestRuntime run;
        test::storeProgress(c.level, 10);
        GameplayScene g(run, 13);
        run.frames(1);
        EXPECT_EQ(g.animator->sprite, c.sprite) << "level " << c.level;
        EXPECT_EQ(g.animator->enabled(), c.animatorOn) << "level " << c.level;
    }
    TestRuntime firstPlay;
    // Level 3 would show "simple" with the tutorial done, so an unchanged sprite can be put down
    // to the missing tutorial flag.
    test::storeProgress(3, 10, false);
    GameplayScene g(firstPlay);
    firstPlay.frames(1);
    EXPECT_EQ(g.animator->sprite, "scene") << "before the tutorial the scene's look stays";
}

TEST_F(LevelRun, PauseLeavesTheClockAloneAndResumeSetsItToOne) {
    test::storeProgress(1, 1);
    GameplayScene g(t);
    auto& listener = t.make("Camera").addComponent<AudioListener>();
    // Switched off beforehand, so that resuming visibly switches it on.
    listener.setEnabled(false);
    t.frames(1);
    // A scale of 0.5 tells the two behaviours apart: pausing keeps it, and resuming sets 1 instead
    // of restoring 0.5.
    t.time().setTimeScale(0.5f);
    g.gm->btn_pause();
    EXPECT_FLOAT_EQ(t.time().timeScale(), 0.5f);
    EXPECT_TRUE(g.pause->activeSelf());
    EXPECT_FALSE(g.play->activeSelf());
    AdService& ads = t.runtime().service<AdService>();
    EXPECT_TRUE(ads.bannerShown(BannerCorner::TopLeft));
    EXPECT_TRUE(ads.bannerShown(BannerCorner::BottomLeft));
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 1);

    g.gm->btn_resume();
    EXPECT_FLOAT_EQ(t.time().timeScale(), 1.0f);
    EXPECT_FALSE(g.pause->activeSelf());
    EXPECT_TRUE(g.play->activeSelf());
    EXPECT_FALSE(ads.bannerShown(BannerCorner::TopLeft));
    EXPECT_TRUE(listener.enabled());
}

TEST_F(LevelRun, TheLevelFadesInFromBlackAfterHalfASecond) {
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.frames(2);
    EXPECT_TRUE(g.black->object().activeSelf());
    EXPECT_FLOAT_EQ(g.black->alpha(), 1.0f);
    t.seconds(1.0); // half a second of hold, then half of the fade
    // The tolerance covers the two frames already run before this second.
    EXPECT_NEAR(g.black->alpha(), 0.5f, 0.03f);
    t.seconds(0.6);
    EXPECT_FALSE(g.black->object().activeSelf());

    // Asked for by hand, the fade first goes to black within about a second and then clears again
    // by 2.65 s.
    g.gm->blackScreen();
    t.seconds(1.05);
    EXPECT_NEAR(g.black->alpha(), 1.0f, 1e-6f);
    EXPECT_TRUE(g.black->object().activeSelf());
    t.seconds(1.6);
    EXPECT_FALSE(g.black->object().activeSelf());
}

TEST_F(LevelRun, MissingReferencesSkipTheirStepWithALogLineInsteadOfCrashing) {
    test::storeProgress(12, 12);
    // Level 12 means position 11 in the list of roots, which has three entries, hence the element
    // number in the last log line.
    GameplayScene g(t, 3); // level 12 has no root here
    // Cleared before the first frame, so starting the level meets the missing fade image too.
    g.gm->pnLevelComplete.reset();
    g.gm->blkScreen.reset();
    t.frames(1);
    g.gm->LevelComplete();
    g.gm->btn_pause();
    t.seconds(4.0);
    EXPECT_TRUE(t.log().contains("GameManager: blkScreen is not set"));
    EXPECT_TRUE(t.log().contains("GameManager: pnLevelComplete is not set"));
    EXPECT_TRUE(t.log().contains("LevelManager: Levels has no element 11"));
}

} // namespace
} // namespace dig
