#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level6/Site/";
const std::string kDozer = kSite + "Bulldozer";
const std::string kTruck = kSite + "DumpTruck";
const std::string kBucket = kDozer + "/Body/LiftArm/Bucket";
const std::string kScoop = kSite + "UI/DozerControls/Scoop";
const std::string kTip = kSite + "UI/DozerControls/Tip";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

constexpr float kLane = 6.0f;       // the bulldozer's lane (x) from the rubble to the truck
constexpr float kAtTruck = 14.3f;   // its z with the bucket over the truck's bed
constexpr float kBackedUp = 1.5f;   // its z before it goes for the next pile

struct LevelSixRun {
    bool scoopOffered = false, truckTakesOver = false, wallHit = false, wellStarted = false, complete = false;
    std::string percentAtWell;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelSixRun playLevelSix() {
    LevelSixRun r;
    LevelBot bot(6);
    if (!bot.openFromLevelSelection()) return r;
    // Three buckets of rubble into the truck: forward until the scoop button offers a pile, scoop, drive on
    // to the truck, tip, back up.
    for (int load = 0; load < 3; ++load) {
        const bool offered = bot.runUntil([&] { return bot.shown(kScoop); }, 10.0,
                                          [&] { bot.steerTowards(kDozer, {kLane, 30.0f}, 0.6f); });
        bot.stopDriving();
        if (load == 0) r.scoopOffered = offered;
        bot.tap(kScoop);
        bot.runUntil([&] { return bot.shown(kTip); }, 6.0);
        bot.runUntil([&] { return bot.position(kDozer).z >= kAtTruck; }, 12.0,
                     [&] { bot.steerTowards(kDozer, {kLane, 30.0f}, 0.8f); });
        bot.stopDriving();
        bot.wait(0.3);
        bot.tap(kTip);
        bot.runUntil([&] { return !bot.shown(kTip); }, 1.0);
        // The bucket tips through 60 degrees; once it is down the bulldozer may drive again.
        const glm::vec3 rest = bot.forward(kBucket);
        bot.runUntil([&] { return glm::dot(rest, bot.forward(kBucket)) < 0.52f; }, 4.0);
        bot.wait(0.2);
        if (load < 2) bot.reverseUntil([&] { return bot.position(kDozer).z <= kBackedUp; }, 12.0);
    }
    // Seven piles are left: the truck takes over and its camera comes.
    r.truckTakesOver = bot.runUntil([&] { return bot.shown(kSite + "TruckCam"); }, 6.0);
    // Along the arrows, through the old wall, to the well; back off and go again if the bricks hold it.
    for (int go = 0; go < 4 && !bot.logged("Trigger entered with: Well"); ++go) {
        if (bot.driveTo(kTruck, {-7.0f, 18.0f}, 1.0f, 14.0)) break;
        bot.reverseUntil([&] { return bot.position(kTruck).x > 4.0f; }, 3.0);
    }
    bot.stopDriving();
    r.wallHit = bot.text(kPercent) != "0%";
    r.wellStarted = bot.runUntil([&] { return bot.logged("Trigger entered with: Well"); }, 2.0);
    r.percentAtWell = bot.text(kPercent);
    r.complete = bot.completed(40.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({kDozer, kTruck});
    return r;
}

TEST(Level6, TheBulldozerLoadsTheTruckWhichBringsTheWellThroughTheOldWall) {
    const LevelSixRun r = playLevelSix();
    EXPECT_TRUE(r.scoopOffered) << "the scoop button comes when the bucket reaches a pile";
    EXPECT_TRUE(r.truckTakesOver) << "three buckets leave seven piles and hand the job to the truck";
    EXPECT_TRUE(r.wallHit) << "the truck knocks bricks out of the old wall";
    EXPECT_TRUE(r.wellStarted) << "the truck's load reaches the well";
    EXPECT_TRUE(r.complete) << "the well or the wall completes the level once and unlocks level 7\n" << r.trace;
    std::printf("level 6: %.1f game s, %d taps, %d pushes, %s at the well\n", r.seconds, r.taps, r.pushes,
                r.percentAtWell.c_str());
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level6, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelSix().trace, playLevelSix().trace);
}

} // namespace
} // namespace dig::test
