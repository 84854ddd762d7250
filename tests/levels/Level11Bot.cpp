/*
 * Plays level 11 with a simulated driver and checks what the bars and the completion panel show.
 * The run drives straight ahead into the first box, reads the mission bar, then hands over to a
 * steering loop that picks a target by cost, drives at it and picks again once it is gone. That
 * loop ends when completion is logged or the time is up. The outcome is gathered in a plain
 * struct, so one test can check the values and another can compare the traces of two runs.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "flow/Preferences.h"
#include "levels/Collecting.h"
#include "platform/core/GameObject.h"

namespace dig::test {

namespace {
const std::string kSite = "Levels/Level11/Site/";
const std::string kLoader = kSite + "Loader";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";
const std::string kTaskPercent = "Canvas/GamePlay/TaskBar/Percent";
// Boxes are numbered from 1 to 30, which leaves 0 free to mean no box. That is five more than the
// 25 the test expects to finish the level.
constexpr int kBoxes = 30;

std::string box(int i) {
    return kSite + "Gifts/Gift" + std::to_string(i);
}

// The box a child would drive to next: near, and not far round to the side.
int nextBox(const LevelBot& bot) {
    const glm::vec3 p = bot.position(kLoader), f = bot.forward(kLoader);
    int best = 0;
    float bestCost = std::numeric_limits<float>::max();
    for (int i = 1; i <= kBoxes; ++i) {
        if (!bot.shown(box(i))) continue;
        const glm::vec3 b = bot.position(box(i));
        const glm::vec2 to(b.x - p.x, b.z - p.z);
        // The unsigned angle in radians between the loader's heading and the box, from the cross
        // and dot products on the ground plane: 0 is dead ahead, about 3.14 is right behind.
        const float turn = std::abs(std::atan2(f.z * to.x - f.x * to.y, f.x * to.x + f.z * to.y));
        // One radian of turning weighs as much as 6 units of distance. A box 10 units dead ahead
        // costs 10, while one 4 units away at a right angle costs 4 + 6 * 1.57, about 13.4, so the
        // farther one wins.
        const float cost = glm::length(to) + 6.0f * turn;
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best;
}
} // namespace

// Defined between the two unnamed namespaces so that it has external linkage and other test files
// can call it. Returns how many targeted boxes disappeared; a box that goes while another is the
// target is not counted.
int collectBoxes(LevelBot& bot, double seconds) {
    int target = 0, gone = 0;
    double reverseUntil = -1.0;
    bot.runUntil([&] { return bot.logged("levelcomplete"); }, seconds,
                 [&] {
                     if (target != 0 && !bot.shown(box(target))) {
                         ++gone;
                         target = 0;
                     }
                     if (target == 0) target = nextBox(bot);
                     // No box is left to aim at, so the controls are let go and the run waits for
                     // completion or the time limit.
                     if (target == 0) return bot.stopDriving();
                     const glm::vec3 p = bot.position(kLoader), f = bot.forward(kLoader),
                                     b = bot.position(box(target));
                     const glm::vec2 to(b.x - p.x, b.z - p.z);
                     const float turn = std::atan2(f.z * to.x - f.x * to.y, f.x * to.x + f.z * to.y);
                     // Too sharp a turn for so near a box: back up with the wheels the other way first.
                     if (bot.now() < reverseUntil || (std::abs(turn) > 1.6f && glm::length(to) < 7.0f)) {
                         // Set once per manoeuvre, the deadline keeps the loader reversing for 1.5
                         // s even after the angle or distance leaves the trigger range; without it
                         // the drive could flip between forward and reverse from step to step.
                         if (bot.now() >= reverseUntil) reverseUntil = bot.now() + 1.5;
                         bot.axis("Horizontal", turn > 0 ? -1.0f : 1.0f);
                         bot.axis("Vertical", -0.7f);
                         return;
                     }
                     // Steers in quarter steps, with full lock from about 0.44 radians. A turn of
                     // 0.3 doubles to 0.6, scales to 2.4, rounds to 2 and gives 0.5; below about
                     // 0.06 the wheels stay straight.
                     bot.axis("Horizontal", std::round(std::clamp(turn * 2.0f, -1.0f, 1.0f) * 4.0f) / 4.0f);
                     bot.axis("Vertical", std::abs(turn) > 0.8f ? 0.45f : 0.8f);
                 });
    bot.stopDriving();
    return gone;
}

namespace {

struct LevelElevenRun {
    bool opened = false, complete = false, controlsOff = false, moreLevels = false;
    std::string percentAfterOne, taskAtEnd;
    int boxes = 0, unlocked = 0;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelElevenRun playLevelEleven() {
    LevelElevenRun r;
    LevelBot bot(11);
    if (!(r.opened = bot.openFromLevelSelection())) return r;
    // The first box shows 9% on the mission bar.
    bot.runUntil([&] { return !bot.shown(box(1)); }, 10.0, [&] { bot.axis("Vertical", 0.6f); });
    bot.stopDriving();
    // Read before the next box is sought, so that the text reflects the first one.
    r.percentAfterOne = bot.text(kPercent);
    r.boxes = 1 + collectBoxes(bot, 240.0);
    bot.wait(2.5);
    r.taskAtEnd = bot.text(kTaskPercent);
    r.complete = bot.runUntil([&] { return bot.shown("Canvas/LevelComplete"); }, 10.0) &&
                 bot.logCount("levelcomplete") == 1;
    r.controlsOff = !bot.shown("Canvas/GamePlay/Controls");
    r.moreLevels = bot.shown("Canvas/LevelComplete/Card/MoreLevels") &&
                   !bot.shown("Canvas/LevelComplete/Card/NextButton");
    r.unlocked = Preferences::Instance()->LevelUnlock();
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({kLoader, box(30)});
    return r;
}

TEST(Level11, TheFrontLoaderCollectsTwentyFiveBoxes) {
    const LevelElevenRun r = playLevelEleven();
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.percentAfterOne, "9%") << "each box counts 9% on the mission bar";
    EXPECT_EQ(r.taskAtEnd, "100%") << "the task bar counts to 25";
    EXPECT_TRUE(r.complete) << "the 25th box completes the level once\n" << r.trace;
    EXPECT_TRUE(r.controlsOff) << "the task bar's total takes the controls away";
    EXPECT_TRUE(r.moreLevels) << "the completion panel offers the bonus levels instead of Next";
    EXPECT_EQ(r.unlocked, 13) << "and opens them";
    std::printf("level 11: %.1f game s, %d taps, %d pushes, %d boxes\n", r.seconds, r.taps, r.pushes,
                r.boxes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level11, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelEleven().trace, playLevelEleven().trace);
}

} // namespace
} // namespace dig::test
