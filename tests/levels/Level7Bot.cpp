#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelSevenRun {
    bool controlsShown = false, complete = false;
    std::string percentAtEnd;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelSevenRun playLevelSeven() {
    LevelSevenRun r;
    LevelBot bot(7);
    if (!bot.openFromLevelSelection()) return r;
    r.controlsShown = bot.shown("Canvas/GamePlay/Controls/ExcavatorControls/SwingBoom");
    // Bring the grapple down to the branches, then sweep the ring one way and back until the yard is clear.
    bot.axis("execLBow", 1);
    bot.wait(1.0);
    bot.axis("execLBow", -1);
    bot.wait(0.5);
    bot.axis("execLBow", 0);
    for (int sweep = 0; sweep < 4 && !bot.logged("levelcomplete"); ++sweep) {
        bot.axis("execBody", sweep % 2 == 0 ? 1.0f : -1.0f);
        bot.runUntil([&] { return bot.logged("levelcomplete"); }, 14.0);
    }
    bot.axis("execBody", 0);
    r.percentAtEnd = bot.text(kPercent);
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Excavator"});
    return r;
}

TEST(Level7, TheGrappleClearsTheBranchesFromTheYard) {
    const LevelSevenRun r = playLevelSeven();
    EXPECT_TRUE(r.controlsShown) << "the arm sticks show for the grapple";
    EXPECT_EQ(r.percentAtEnd, "88%") << "35 branches at 2.5% each";
    EXPECT_TRUE(r.complete) << "the 35th branch completes the level once and unlocks level 8\n" << r.trace;
    std::printf("level 7: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level7, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelSeven().trace, playLevelSeven().trace);
}

} // namespace
} // namespace dig::test
