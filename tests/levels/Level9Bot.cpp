#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level9/Site/";
const std::string kDozer = kSite + "Bulldozer";
const std::string kMixer = kSite + "Mixer";
const std::string kUi = kSite + "UI/";
const std::string kPumpSite = kSite + "PumpSite/";
const std::string kPart2 = kPumpSite + "ConcretePump/Turntable/part6/part5/part4/part3/part2";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";
constexpr float kTipAt = 7.5f; // the bulldozer's z with its bucket over the heap

struct LevelNineRun {
    bool pouringFromTheStart = false, handedOver = false, heapRose = false, cameraAtThePump = false;
    bool complete = false;
    int loads = 0;
    std::string percents;
    double seconds = 0.0, handOverAt = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// Forward up the yard (steering for the far end of the heap) or straight back, until `until` holds.
bool dozerUntil(LevelBot& bot, bool forward, const std::function<bool()>& until, double seconds) {
    if (forward) return bot.driveUntil(kDozer, {0.0f, 30.0f}, until, seconds);
    const bool done = bot.runUntil(until, seconds, [&] { bot.axis("Vertical", -0.6f); });
    bot.stopDriving();
    return done;
}

// Scoops the pile in reach, carries it to the heap and tips it there.
bool carryOneLoad(LevelBot& bot, bool pileAhead) {
    if (!dozerUntil(bot, pileAhead, [&] { return bot.shown(kUi + "DozerControls/Scoop"); }, 12.0)) return false;
    bot.tap(kUi + "DozerControls/Scoop");
    if (!bot.runUntil([&] { return bot.shown(kUi + "DozerControls/Tip"); }, 6.0)) return false;
    if (!dozerUntil(bot, true, [&] { return bot.position(kDozer).z >= kTipAt; }, 12.0)) return false;
    bot.tap(kUi + "DozerControls/Tip");
    return bot.runUntil([&] { return !bot.shown(kUi + "DozerControls/Tip"); }, 3.0);
}

LevelNineRun playLevelNine() {
    LevelNineRun r;
    LevelBot bot(9);
    if (!bot.openFromLevelSelection()) return r;
    r.pouringFromTheStart = bot.shown(kMixer + "/ConcretePour") && !bot.shown(kPumpSite + "ConcretePump");
    // The first pile lies ahead; the other two between the heap and the first one's place.
    for (bool ahead : {true, false, false}) {
        if (!carryOneLoad(bot, ahead)) break;
        ++r.loads;
        bot.wait(1.0);
    }
    // 16 piles left: the mixer takes over 2.5 s after the tip.
    r.handedOver = bot.runUntil([&] { return bot.shown(kUi + "MixerControls"); }, 5.0) &&
                   !bot.shown(kUi + "DozerControls") && !bot.shown(kSite + "SandHeap");
    const double handOver = bot.now();
    r.handOverAt = handOver - bot.startedAt();
    // Back the mixer up to the pump's hopper; its pour fills the hopper over 15 s.
    bot.runUntil([&] { return bot.find(kPumpSite + "Destination") == nullptr; }, 15.0,
                 [&] { bot.axis("Vertical", -0.6f); });
    bot.stopDriving();
    r.heapRose = bot.runUntil([&] { return bot.position(kPumpSite + "Hopper/UpComing").y > 2.35f; }, 17.0);
    // The pump calls the camera to its boom 11.5 s after it came.
    bot.runUntil([] { return false; }, handOver + 12.0 - bot.now());
    r.cameraAtThePump = glm::length(bot.position(kPumpSite + "PumpCam") - bot.position(kPart2)) < 30.0f;
    bot.tap(kUi + "PumpStart/Start");
    bot.runUntil([&] { return bot.shown(kUi + "PumpControls"); }, 27.0);
    bot.wait(2.0);
    // Turn the boom over the three footings, one after the other.
    bot.hold(kUi + "PumpControls/TurnRight");
    std::string last;
    bot.runUntil([&] { return bot.logged("levelcomplete") && last == "99%"; }, 20.0, [&] {
        const std::string p = bot.text(kPercent);
        if (p != last) r.percents += (r.percents.empty() ? "" : " ") + p;
        last = p;
    });
    bot.release(kUi + "PumpControls/TurnRight");
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({"Site/Bulldozer", "Site/Mixer"});
    return r;
}

TEST(Level9, TheBulldozerTheMixerAndThePumpPourTheFootings) {
    const LevelNineRun r = playLevelNine();
    EXPECT_TRUE(r.pouringFromTheStart) << "the mixer pours from the start; the pump comes later";
    EXPECT_EQ(r.loads, 3) << "three loads of sand onto the heap";
    EXPECT_TRUE(r.handedOver) << "16 piles left: the mixer's panel replaces the bulldozer's and the heap goes";
    EXPECT_TRUE(r.heapRose) << "the mixer's pour fills the pump's hopper";
    EXPECT_TRUE(r.cameraAtThePump) << "the camera goes to the pump's boom by itself";
    EXPECT_EQ(r.percents, "0% 33% 66% 99%") << "each filled footing counts a third";
    EXPECT_TRUE(r.complete) << "the third filled footing completes the level once and unlocks level 10\n" << r.trace;
    std::printf("level 9: %.1f game s (hand-over at %.1f), %d taps, %d pushes\n", r.seconds, r.handOverAt, r.taps,
                r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level9, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelNine().trace, playLevelNine().trace);
}

} // namespace
} // namespace dig::test
