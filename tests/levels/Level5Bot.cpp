#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level5/Site/";
const std::string kMixer = kSite + "Mixer";
const std::string kUnload = kSite + "UI/MixerJob/Unload";
const std::string kArmSticks = "Canvas/GamePlay/Controls/ExcavatorControls";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelFiveRun {
    bool controlsShown = false, mixerCalled = false, armSticksHidden = false, parked = false, armSticksBack = false,
         complete = false;
    std::string percentAfterTwo, percentAtEnd;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// The arm moves of the grapple sample (its site is this level's): swing to a log, lower onto it, lift, swing
// over the cabin and on until the log is set in, three times.
nlohmann::json grappleMoves() {
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/test/grapple.input.json");
    return nlohmann::json::parse(in)["events"];
}

// Plays the sample's moves from `from` (inclusive) to `to` (exclusive) of its game time.
void playMoves(LevelBot& bot, const nlohmann::json& moves, double from, double to) {
    const double start = bot.now();
    for (const auto& e : moves) {
        const double at = e["at"].get<double>();
        if (at < from || at >= to) continue;
        bot.wait(start + (at - from) - bot.now());
        bot.axis(e["axis"].get<std::string>(), e["value"].get<float>());
    }
}

LevelFiveRun playLevelFive() {
    LevelFiveRun r;
    LevelBot bot(5);
    if (!bot.openFromLevelSelection()) return r;
    r.controlsShown = bot.shown(kArmSticks + "/SwingBoom");
    const nlohmann::json moves = grappleMoves();
    // Two logs into the cabin; the second calls the mixer.
    playMoves(bot, moves, 0.0, 14.3);
    r.mixerCalled = bot.runUntil([&] { return bot.shown(kSite + "MixerWay"); }, 2.0);
    r.percentAfterTwo = bot.text(kPercent);
    r.armSticksHidden = !bot.shown(kArmSticks);
    // The mixer drives along its arrows to the cabin's floor and parks; its unload button comes.
    bot.runUntil([&] { return bot.shown(kUnload) || bot.position(kMixer).x > 9.0f; }, 20.0,
                 [&] { bot.steerTowards(kMixer, {12.0f, 10.0f}, 0.7f); });
    bot.stopDriving();
    r.parked = bot.runUntil([&] { return bot.shown(kUnload); }, 4.0);
    bot.wait(0.5);
    bot.tap(kUnload);
    // While the floor pours the grapple sets the last log.
    r.armSticksBack = bot.runUntil([&] { return bot.shown(kArmSticks); }, 1.0);
    playMoves(bot, moves, 14.3, 100.0);
    r.percentAtEnd = bot.text(kPercent);
    r.complete = bot.completed(25.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({kSite + "Excavator", kMixer, kSite + "Floor/Fill"});
    return r;
}

TEST(Level5, TheGrappleStacksTheLogsAndTheMixerPoursTheCabinFloor) {
    const LevelFiveRun r = playLevelFive();
    EXPECT_TRUE(r.controlsShown) << "the arm sticks show for the grapple";
    EXPECT_EQ(r.percentAfterTwo, "70%") << "each log counts 35%";
    EXPECT_TRUE(r.mixerCalled) << "the second log set in calls the mixer";
    EXPECT_TRUE(r.armSticksHidden) << "the arm sticks go while the mixer drives";
    EXPECT_TRUE(r.parked) << "the mixer parks at the floor and shows its unload button";
    EXPECT_TRUE(r.armSticksBack) << "the unload press gives the grapple back";
    EXPECT_EQ(r.percentAtEnd, "100%") << "the third log is set before the floor is full";
    EXPECT_TRUE(r.complete) << "the level completes once and unlocks level 6\n" << r.trace;
    std::printf("level 5: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level5, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelFive().trace, playLevelFive().trace);
}

} // namespace
} // namespace dig::test
