/*
 * Plays level 8 with a LevelBot in two stages: the trailer truck brings the pillars to the flag,
 * then the crane takes over and rams the old shed. The delivery is a helper of its own because
 * both the winning run and the power pole test have to get past it before the crane can be used.
 * The winning run stores its findings in a struct, which the tests judge or compare by trace.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/LevelBot.h"
#include "levels/Ramming.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level8/Site/";
const std::string kTruck = kSite + "TrailerTruck";
const std::string kCrane = kSite + "MobileCrane";
const std::string kCraneControls = kSite + "UI/MobileCraneControls";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

// craneControlsBeforeHandOver starts true, unlike the other flags, because the test expects false;
// a run that never opens the level then fails that check too.
struct LevelEightRun {
    bool craneControlsBeforeHandOver = true, handedOver = false, pillarsParked = false, complete = false;
    std::string percents, percentAtEnd;
    double seconds = 0.0, handOverAt = 0.0;
    int taps = 0, pushes = 0, hits = 0;
    std::string trace;
};

// Up the road with the trailer to the flag; the crane takes over and is rammed into the old shed.
bool deliverThePillars(LevelBot& bot) {
    // The flag counts as reached when the Destination object can no longer be found. The result of
    // the drive is dropped, as the crane's panel showing within the next 4 s decides success.
    bot.driveUntil(kTruck, {0.0f, 8.0f}, [&] { return bot.find(kSite + "Destination") == nullptr; }, 25.0);
    return bot.runUntil([&] { return bot.shown(kCraneControls); }, 4.0);
}

LevelEightRun playLevelEight() {
    LevelEightRun r;
    LevelBot bot(8);
    if (!bot.openFromLevelSelection()) return r;
    // Has to be read before the delivery, which brings the panel up.
    r.craneControlsBeforeHandOver = bot.shown(kCraneControls);
    r.handedOver = deliverThePillars(bot);
    // Includes the wait for the crane's panel, not just the drive.
    r.handOverAt = bot.now() - bot.startedAt();
    // The truck stands at its parking place with the pillars left on it.
    const glm::vec3 truck = bot.position(kTruck);
    const glm::vec3 pillars = bot.position("Pillars");
    // Adding the offset turns each test into a distance from the target: the truck belongs at x
    // -7, z -2 and the pillars at x -7, z -3.5, so 1.5 further back. A truck at x = -7.05 is 0.05
    // off and passes; at -6.85 it is 0.15 off and fails the 0.1 limit. The pillars get a looser
    // 0.3.
    r.pillarsParked = std::abs(truck.x + 7.0f) < 0.1f && std::abs(truck.z + 2.0f) < 0.1f &&
                      std::abs(pillars.x + 7.0f) < 0.3f && std::abs(pillars.z + 3.5f) < 0.3f;
    // Into the shed where it still stands, back off, again until it is down.
    const RamResult ram = ramWhereItStands(bot, {kCrane, kSite + "OldShed", 14.5f, {7.0f, 6.0f, 8.0f}, 2.0f});
    r.hits = ram.hits;
    r.percents = joined(ram.percents);
    r.percentAtEnd = bot.text(kPercent);
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/MobileCrane", "Site/TrailerTruck"});
    return r;
}

TEST(Level8, TheTrailerBringsThePillarsAndTheCraneKnocksTheShedDown) {
    const LevelEightRun r = playLevelEight();
    EXPECT_FALSE(r.craneControlsBeforeHandOver) << "the crane's panel waits for the hand-over";
    EXPECT_TRUE(r.handedOver) << "the crane's panel comes 1.5 s after the truck reaches the flag";
    EXPECT_TRUE(r.pillarsParked) << "the truck and its pillars stand at the parking place";
    EXPECT_TRUE(r.complete) << "the loose chunks reach 100% and complete the level once\n" << r.trace;
    EXPECT_GE(r.hits, 3) << "several hits before the shed is down: " << r.percents;
    std::printf("level 8: %.1f game s (hand-over at %.1f), %d taps, %d pushes, %d hits (%s), %s at the end\n",
                r.seconds, r.handOverAt, r.taps, r.pushes, r.hits, r.percents.c_str(), r.percentAtEnd.c_str());
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

// Swinging the hook into the power pole ends the run: the game-over panel, no completion, no unlock.
TEST(Level8, TheHookOnThePowerPoleFailsTheRun) {
    LevelBot bot(8);
    ASSERT_TRUE(bot.openFromLevelSelection());
    // Asserted because the turn button held next belongs to the panel that only the hand-over
    // shows.
    ASSERT_TRUE(deliverThePillars(bot));
    bot.hold(kCraneControls + "/TurnRight");
    EXPECT_TRUE(bot.runUntil([&] { return bot.shown("Canvas/GameOver"); }, 20.0));
    EXPECT_EQ(bot.controlsOutside("Canvas/GameOver"), std::vector<std::string>{}) << "no control under the panel";
    bot.release(kCraneControls + "/TurnRight");
    // Gives a late completion time to appear before checking that there was none.
    bot.wait(1.0);
    EXPECT_FALSE(bot.logged("levelcomplete"));
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 8);
}

// The compared traces follow both vehicles, so the delivery and the ramming each have to repeat
// exactly.
TEST(Level8, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelEight().trace, playLevelEight().trace);
}

} // namespace
} // namespace dig::test
