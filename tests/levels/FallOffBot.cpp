#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"

namespace dig::test {
namespace {

// The ground ends 300 m out; a machine driven over its edge falls out of the world and ends the run.
TEST(FallOff, TheCraneDrivenOffTheEdgeEndsTheRun) {
    LevelBot bot(3);
    ASSERT_TRUE(bot.openFromLevelSelection());
    const std::string crane = "Levels/Level3/Site/MobileCrane";
    // Away from the wall and the power pole, then straight out over the edge.
    bot.driveTo(crane, {8.0f, -6.0f}, 2.0f, 20.0);
    bot.driveTo(crane, {8.0f, -296.0f}, 2.0f, 150.0);
    const bool overTheEdge =
        bot.runUntil([&] { return bot.position(crane).y < -2.0f; }, 20.0, [&] { bot.axis("Vertical", 1.0f); });
    EXPECT_TRUE(overTheEdge) << "the crane reaches the edge of the ground";
    bot.stopDriving();
    EXPECT_TRUE(bot.runUntil([&] { return bot.shown("Canvas/GameOver"); }, 10.0)) << "the game-over panel";
    EXPECT_FALSE(bot.logged("levelcomplete"));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3) << "a failed run unlocks nothing";
    std::printf("fall-off: over the edge %.1f game s after the start\n", bot.now() - bot.startedAt());
}

} // namespace
} // namespace dig::test
