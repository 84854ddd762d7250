/*
 * Plays level 3 with a LevelBot: the crane is rammed into the old wall through the shared
 * ramWhereItStands helper until the level completes. The winning run is collected in a struct that
 * one test judges and another compares between two runs. The losing case drives its own bot,
 * because it needs only a held turn button and the game-over panel.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"
#include "levels/Ramming.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level3/Site/";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelThreeRun {
    bool magnetOn = false, complete = false, failed = false;
    std::string percents, percentAtEnd;
    double seconds = 0.0;
    int taps = 0, pushes = 0, hits = 0;
    std::string trace;
};

LevelThreeRun playLevelThree() {
    LevelThreeRun r;
    LevelBot bot(3);
    if (!bot.openFromLevelSelection()) return r;
    const std::string crane = kSite + "MobileCrane";
    // Both halves matter: the magnet has to be shown and the hook in the same assembly hidden.
    r.magnetOn = bot.shown(crane + "/HookAssembly/Magnet") && !bot.shown(crane + "/HookAssembly/Hook");
    // Roll up the road and into the old wall where it still stands; back off and hit it again until it is
    // down.
    const RamResult ram = ramWhereItStands(bot, {crane, kSite + "OldWall", 16.0f, {0.0f, -2.5f, 2.5f, -4.0f, 4.0f}});
    r.hits = ram.hits;
    r.percents = joined(ram.percents);
    // Read straight after the ramming, before completed() is asked.
    r.percentAtEnd = bot.text(kPercent);
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/MobileCrane"});
    return r;
}

TEST(Level3, TheCraneKnocksTheOldWallDown) {
    const LevelThreeRun r = playLevelThree();
    EXPECT_TRUE(r.magnetOn) << "the crane carries its magnet in this level";
    EXPECT_TRUE(r.complete) << "the loose chunks reach 100% and complete the level once\n" << r.trace;
    // The percentages joined during the ramming are printed on failure, to show how far each hit
    // got.
    EXPECT_GE(r.hits, 3) << "several hits before the wall is down: " << r.percents;
    std::printf("level 3: %.1f game s, %d taps, %d pushes, %d hits (%s), %s at the end\n", r.seconds, r.taps,
                r.pushes, r.hits, r.percents.c_str(), r.percentAtEnd.c_str());
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

// Swinging the magnet into the power pole ends the run: the game-over panel, no completion, no unlock.
TEST(Level3, TheMagnetOnThePowerPoleFailsTheRun) {
    LevelBot bot(3);
    ASSERT_TRUE(bot.openFromLevelSelection());
    const std::string ui = kSite + "UI/MobileCraneControls/";
    // The button stays held until the release below, so the crane keeps turning while runUntil
    // waits up to 20 s for the panel.
    bot.hold(ui + "TurnLeft");
    EXPECT_TRUE(bot.runUntil([&] { return bot.shown("Canvas/GameOver"); }, 20.0));
    EXPECT_EQ(bot.controlsOutside("Canvas/GameOver"), std::vector<std::string>{}) << "no control under the panel";
    bot.release(ui + "TurnLeft");
    // Leaves a late completion a second to show up before the log and the unlock are checked.
    bot.wait(1.0);
    EXPECT_FALSE(bot.logged("levelcomplete"));
    // The unlock must still stand at the level just played.
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3);
}

TEST(Level3, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelThree().trace, playLevelThree().trace);
}

} // namespace
} // namespace dig::test
