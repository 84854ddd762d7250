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
    EXPECT_EQ(bot.controlsOutside("Canvas/GameOver"), std::vector<std::string>{}) << "no control under the panel";
    EXPECT_FALSE(bot.logged("levelcomplete"));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3) << "a failed run unlocks nothing";
    std::printf("fall-off: over the edge %.1f game s after the start\n", bot.now() - bot.startedAt());
}

// The truck has no game over of its own: one that left the world is put back by the pause panel's reset,
// and the level can still be finished.
TEST(FallOff, ATruckOverTheEdgeComesBackWithTheReset) {
    LevelBot bot(2);
    ASSERT_TRUE(bot.openFromLevelSelection());
    const std::string truck = "Levels/Level2/Site/Truck";
    const glm::vec3 start = bot.position(truck);
    // Round the end of the traffic's loop and out across the fields behind the start.
    bot.driveTo(truck, {8.0f, -8.0f}, 2.0f, 20.0);
    bot.driveTo(truck, {8.0f, -296.0f}, 2.0f, 120.0);
    EXPECT_TRUE(bot.runUntil([&] { return bot.position(truck).y < -5.0f; }, 20.0, [&] { bot.axis("Vertical", 1.0f); }))
        << "the truck leaves the world";
    bot.stopDriving();
    bot.tap("Canvas/GamePlay/PauseButton");
    bot.wait(0.5);
    bot.tap("Canvas/Pause/Card/ResetButton");
    bot.wait(2.0);
    const glm::vec3 back = bot.position(truck);
    EXPECT_LT(glm::length(back - start), 1.0f) << "back at its start, on its wheels";
    EXPECT_TRUE(bot.driveTo(truck, {2.0f, 20.0f}, 3.0f, 20.0)) << "and it drives again";
}

} // namespace
} // namespace dig::test
