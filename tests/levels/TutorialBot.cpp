/*
 * Plays the first-time tutorial through a LevelBot and checks that each card gives way when the
 * control its hand points at is used. One scripted run goes through driving, the arm stick, pause
 * and resume in that order, reads which step is showing along the way and returns the readings in
 * a plain struct, which the tests then judge. A second test goes by card tap and skip button
 * instead, and a third compares the traces of two runs.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"
#include "platform/core/Runtime.h"

namespace dig::test {
namespace {

const std::string kCards = "Tutorial/Canvas/";
const std::string kDigger = "Tutorial/Site/Excavator";

// The step now shown (1-based) with its hand; 0 when none or when its hand is missing.
int stepShown(const LevelBot& bot) {
    // The first visible card decides: if Step2 is up without Hand2 the result is 0, and the later
    // cards are not looked at.
    for (int n = 1; n <= 4; ++n)
        if (bot.shown(kCards + "Step" + std::to_string(n)))
            return bot.shown(kCards + "Hand" + std::to_string(n)) ? n : 0;
    return 0;
}

bool backInLevelOne(LevelBot& bot) {
    SceneManager& scenes = bot.runtime().runtime().scenes();
    // The loading scene has to be seen before Gameplay is waited for; the && chain stops at the
    // first wait that runs out, so the last visibility checks are made only once level 1's story
    // panel is up.
    return bot.runUntil([&] { return scenes.activeName() == "LoadingScene"; }, 3.0) &&
           bot.runUntil([&] { return scenes.activeName() == "Gameplay" && bot.shown("Levels/Level1/Conversation/Panel"); },
                        20.0) &&
           bot.shown("Levels/Level1") && !bot.shown("Tutorial");
}

struct TutorialRun {
    // Zero and false mean not reached. A run that gives up early returns these defaults, and the
    // expectation of first == 1 then reports it.
    int first = 0, afterDriving = 0, afterArm = 0, afterPause = 0;
    float drove = 0.0f;
    bool stored = false, levelOne = false;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// Each step is done by using the control its hand shows, never by tapping its card.
TutorialRun playTutorial() {
    TutorialRun r;
    LevelBot bot{LevelBot::FirstPlay{}};
    if (!bot.openGameplay()) return r;
    if (!bot.runUntil([&] { return stepShown(bot) == 1; }, 3.0)) return r;
    const double start = bot.now();
    r.first = stepShown(bot);
    const glm::vec3 from = bot.position(kDigger);
    bot.wait(1.0);
    // A child keeps pushing a little after the card changes.
    bot.runUntil([&] { return stepShown(bot) != 1; }, 4.0, [&] { bot.axis("Vertical", 1.0f); });
    // The stick stays pushed for this half second, so afterDriving also shows that the extra push
    // has not finished step 2.
    bot.wait(0.5);
    bot.axis("Vertical", 0.0f);
    r.drove = glm::length(bot.position(kDigger) - from);
    r.afterDriving = stepShown(bot);
    bot.wait(1.0);
    bot.runUntil([&] { return stepShown(bot) != 2; }, 4.0, [&] { bot.axis("execLBow", 1.0f); });
    bot.wait(0.5);
    bot.axis("execLBow", 0.0f);
    r.afterArm = stepShown(bot);
    bot.wait(1.0);
    bot.tap("Canvas/GamePlay/PauseButton");
    bot.wait(0.5);
    // Step 4 counts only with the pause panel open; otherwise the 0 fails the test.
    r.afterPause = bot.shown("Canvas/Pause") ? stepShown(bot) : 0;
    bot.wait(1.0);
    bot.tap("Canvas/Pause/Card/ResumeButton");
    bot.wait(0.2);
    // Finishing does both, logging "load" and storing 1; skipping stores the 1 without that log
    // entry, which the next test checks.
    r.stored = bot.logged("load") && readStoredInt(kTutorialKey) == 1;
    r.seconds = bot.now() - start;
    r.levelOne = backInLevelOne(bot);
    bot.writeScriptIfAsked();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    r.trace = bot.trace({kDigger});
    return r;
}

TEST(Tutorial, EachStepIsDoneWithTheControlItShows) {
    const TutorialRun r = playTutorial();
    EXPECT_EQ(r.first, 1) << "the first card and its hand on the practice site";
    EXPECT_GT(r.drove, 1.0f) << "the joystick drives the practice digger";
    EXPECT_EQ(r.afterDriving, 2) << "driving finishes the first step";
    EXPECT_EQ(r.afterArm, 3) << "moving the arm stick finishes the second step";
    EXPECT_EQ(r.afterPause, 4) << "tapping pause finishes the third; the fourth points at the resume button";
    EXPECT_TRUE(r.stored) << "resuming finishes the last step and marks the tutorial done";
    EXPECT_TRUE(r.levelOne) << "the loading screen leads to level 1 and its story\n" << r.trace;
    std::printf("tutorial: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
}

TEST(Tutorial, CardsAndSkipStillWork) {
    LevelBot bot{LevelBot::FirstPlay{}};
    ASSERT_TRUE(bot.openGameplay());
    ASSERT_TRUE(bot.runUntil([&] { return stepShown(bot) == 1; }, 3.0));
    bot.tap(kCards + "Step1");
    bot.wait(0.5);
    EXPECT_EQ(stepShown(bot), 2) << "a tap on the card finishes its step";
    bot.tap(kCards + "SkipButton");
    bot.wait(0.2);
    EXPECT_EQ(readStoredInt(kTutorialKey), 1);
    EXPECT_FALSE(bot.logged("load")) << "skipping is not finishing";
    EXPECT_TRUE(backInLevelOne(bot));
}

TEST(Tutorial, TwoRunsPlayTheSame) {
    EXPECT_EQ(playTutorial().trace, playTutorial().trace);
}

} // namespace
} // namespace dig::test
