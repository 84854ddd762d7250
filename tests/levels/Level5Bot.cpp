#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelFiveRun {
    bool controlsShown = false, complete = false;
    std::string percentAfterTwo;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// The grapple's arm moves of the grapple sample (its site is this level's): swing to a log, lower onto it,
// lift, swing over the pile and lower, three times.
nlohmann::json grappleMoves() {
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/test/grapple.input.json");
    return nlohmann::json::parse(in)["events"];
}

LevelFiveRun playLevelFive() {
    LevelFiveRun r;
    LevelBot bot(5);
    if (!bot.openFromLevelSelection()) return r;
    r.controlsShown = bot.shown("Canvas/GamePlay/Controls/ExcavatorControls/SwingBoom");
    const double from = bot.now();
    for (const auto& e : grappleMoves()) {
        bot.wait(from + e["at"].get<double>() - bot.now());
        bot.axis(e["axis"].get<std::string>(), e["value"].get<float>());
        if (r.percentAfterTwo.empty() && bot.text(kPercent) == "70%") r.percentAfterTwo = "70%";
    }
    r.complete = bot.completed(15.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Excavator", "Site/Pile"});
    return r;
}

TEST(Level5, TheGrappleStacksThreeLogsForTheCabin) {
    const LevelFiveRun r = playLevelFive();
    EXPECT_TRUE(r.controlsShown) << "the arm sticks show for the grapple";
    EXPECT_EQ(r.percentAfterTwo, "70%") << "each log counts 35%";
    EXPECT_TRUE(r.complete) << "the third log completes the level once and unlocks level 6\n" << r.trace;
    std::printf("level 5: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level5, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelFive().trace, playLevelFive().trace);
}

} // namespace
} // namespace dig::test
