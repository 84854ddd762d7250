/*
 * Plays level 12 by handing the building work to the shared crane routine, then checks the result.
 * The crane is looked up under the site before the work and under its second footing afterwards,
 * so the distance between the two shows the move. As in the other level bots, a struct carries the
 * outcome to the tests.
 */
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/CraneJobs.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level12/Site/";

struct LevelTwelveRun {
    bool opened = false, built = false, complete = false, moreLevels = false, craneMoved = false;
    int unlocked = 0;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelTwelveRun playLevelTwelve() {
    LevelTwelveRun r;
    LevelBot bot(12);
    // A level that fails to open returns the defaults, and the test's ASSERT stops before the
    // other checks.
    if (!(r.opened = bot.openFromLevelSelection())) return r;
    // Has to be taken before building starts, since the crane is later found under FootingB
    // instead.
    const glm::vec3 before = bot.position(kSite + "TowerCrane");
    r.built = buildWithTheCrane(bot, kSite, 1, 3, 30.0);
    r.craneMoved = glm::length(bot.position(kSite + "FootingB/TowerCrane") - before) > 10.0f;
    // The panel must appear within 20 s, and the log must then hold exactly one completion, so a
    // level that finishes twice fails as well.
    r.complete = bot.runUntil([&] { return bot.shown("Canvas/LevelComplete"); }, 20.0) &&
                 bot.logCount("levelcomplete") == 1;
    r.moreLevels = bot.shown("Canvas/LevelComplete/Card/MoreLevels");
    r.unlocked = Preferences::Instance()->LevelUnlock();
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    // The crane's paths go through FootingB because the trace is taken after the move.
    r.trace = bot.trace(
        {kSite + "FootingB/TowerCrane/Slew/Trolley", kSite + "FootingB/TowerCrane/Hook", "Ceiling"});
    return r;
}

TEST(Level12, TheTowerCraneBuildsThreeStoreys) {
    const LevelTwelveRun r = playLevelTwelve();
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.built) << "every pallet's button came up and was pressed\n" << r.trace;
    EXPECT_TRUE(r.craneMoved) << "the crane stands on its second footing for the third storey";
    EXPECT_TRUE(r.complete) << "the last load's arrival completes the level once\n" << r.trace;
    EXPECT_TRUE(r.moreLevels) << "the completion panel offers the bonus levels";
    EXPECT_EQ(r.unlocked, 13);
    std::printf("level 12: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level12, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelTwelve().trace, playLevelTwelve().trace);
}

} // namespace
} // namespace dig::test
