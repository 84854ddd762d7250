#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"
#include "platform/core/GameObject.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level4/Site/";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelFourRun {
    bool firstTaken = false, firstPlaced = false, secondTaken = false, complete = false;
    bool throwerOn = false;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// A stone is in the bucket once it rides with the loader (its path changes then, so it is held by reference).
bool carried(const Ref<GameObject>& stone) {
    const GameObject* s = stone.get();
    return s && s->transform().parent() && s->transform().parent()->object().name() == "Bucket";
}

LevelFourRun playLevelFour() {
    LevelFourRun r;
    LevelBot bot(4);
    if (!bot.openFromLevelSelection()) return r;
    const std::string loader = kSite + "Loader";
    r.throwerOn = bot.shown(kSite + "Mixer/Pour");
    const Ref<GameObject> stone1(bot.find(kSite + "Stone1")), stone2(bot.find(kSite + "Stone2"));
    // Drive into the first stone: the bucket takes it and lifts it.
    bot.driveTo(loader, {0.0f, 8.0f}, 0.5f, 20.0);
    r.firstTaken = bot.runUntil([&] { return carried(stone1); }, 3.0,
                                [&] { bot.axis("Vertical", 0.5f); });
    // On into the gap of the garden wall, where the stone is set down.
    bot.driveTo(loader, {0.0f, 15.0f}, 1.0f, 20.0, 0.6f);
    r.firstPlaced = bot.runUntil([&] { return bot.text(kPercent) == "50%"; }, 5.0,
                                 [&] { bot.axis("Vertical", 0.4f); });
    bot.stopDriving();
    bot.wait(2.5); // the arm comes down again
    // Through the gap to the second stone behind the wall, then straight back into the wall.
    bot.driveTo(loader, {0.2f, 24.0f}, 0.5f, 25.0, 0.6f);
    r.secondTaken = bot.runUntil([&] { return carried(stone2); }, 3.0,
                                 [&] { bot.axis("Vertical", 0.5f); });
    bot.stopDriving();
    bot.wait(1.0);
    bot.runUntil([&] { return bot.text(kPercent) == "100%"; }, 15.0, [&] { bot.axis("Vertical", -0.6f); });
    bot.stopDriving();
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Loader", "Stone1", "Stone2"});
    return r;
}

TEST(Level4, TheFrontLoaderSetsTwoStonesIntoTheGardenWall) {
    const LevelFourRun r = playLevelFour();
    EXPECT_TRUE(r.throwerOn) << "the mixer pours beside the wall";
    EXPECT_TRUE(r.firstTaken) << "the bucket takes the first stone";
    EXPECT_TRUE(r.firstPlaced) << "the first stone in the wall shows 50%";
    EXPECT_TRUE(r.secondTaken) << "the bucket takes the second stone";
    EXPECT_TRUE(r.complete) << "the second stone completes the level once and unlocks level 5\n" << r.trace;
    std::printf("level 4: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level4, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelFour().trace, playLevelFour().trace);
}

} // namespace
} // namespace dig::test
