#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level6/Site/";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelSixRun {
    bool complete = false;
    std::string percentAfterFirstHit;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelSixRun playLevelSix() {
    LevelSixRun r;
    LevelBot bot(6);
    if (!bot.openFromLevelSelection()) return r;
    const std::string dozer = kSite + "Bulldozer";
    // Push up the yard into the old wall; back off and hit it again until enough of it lies loose.
    bot.ramUntilComplete(dozer, {0.0f, 14.0f}, [&] { r.percentAfterFirstHit = bot.text(kPercent); });
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Bulldozer"});
    return r;
}

TEST(Level6, TheBulldozerPushesTheOldWallDown) {
    const LevelSixRun r = playLevelSix();
    EXPECT_TRUE(r.complete) << "the loose chunks reach 100% and complete the level once\n" << r.trace;
    std::printf("level 6: %.1f game s, %d taps, %d pushes, %s after the first hit\n", r.seconds, r.taps, r.pushes,
                r.percentAfterFirstHit.c_str());
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level6, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelSix().trace, playLevelSix().trace);
}

} // namespace
} // namespace dig::test
