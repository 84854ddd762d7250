#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kSite = "Levels/Level7/Site/";
const std::string kBody = kSite + "Excavator/Body";
const std::string kTool = kSite + "Excavator/Body/BoomMount/Boom/Arm/Grapple/Tool";
const std::string kMixer = kSite + "Mixer";
const std::string kStart = kSite + "UI/PumpStart/Start";
const std::string kTurnLeft = kSite + "UI/PumpControls/TurnLeft";
const std::string kTurnRight = kSite + "UI/PumpControls/TurnRight";
const std::string kPercent = "Canvas/GamePlay/Progress/Percent";

struct LevelSevenRun {
    bool controlsShown = false, mixerCalled = false, jackParked = false, pumpStart = false, heapRose = false,
         boomOut = false, complete = false;
    std::string percentAtMixer;
    int formsFilled = 0;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

// Degrees of the swing body's heading from +Z, positive to the right.
float heading(const LevelBot& bot) {
    const glm::vec3 f = bot.forward(kBody);
    return std::atan2(f.x, f.z) * 57.29578f;
}

int formsFilled(const LevelBot& bot) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += bot.shown(kSite + "Forms/Place" + std::to_string(i) + "/Concrete") ? 1 : 0;
    return n;
}

LevelSevenRun playLevelSeven() {
    LevelSevenRun r;
    LevelBot bot(7);
    if (!bot.openFromLevelSelection()) return r;
    r.controlsShown = bot.shown("Canvas/GamePlay/Controls/ExcavatorControls/SwingBoom");
    const glm::vec3 jackAtStart = bot.position(kSite + "PalletJack");
    // The grapple down to the branches' height, then one sweep left over them and back right over the log
    // to its stack; the log set down calls the mixer.
    bot.runUntil([&] { return bot.position(kTool).y < 0.7f; }, 3.0, [&] { bot.axis("execLBow", -1); });
    bot.axis("execLBow", 0);
    bot.runUntil([&] { return heading(bot) < -88.0f; }, 5.0, [&] { bot.axis("execBody", -1); });
    r.mixerCalled = bot.runUntil([&] { return bot.shown(kSite + "MixerWay"); }, 6.0, [&] { bot.axis("execBody", 1); });
    bot.axis("execBody", 0);
    r.percentAtMixer = bot.text(kPercent);
    // The mixer along its arrows to the pump; it pours into the pump's hopper and the start button comes.
    r.pumpStart = bot.runUntil([&] { return bot.shown(kStart); }, 25.0, [&] {
        if (bot.position(kMixer).x < 8.0f) bot.steerTowards(kMixer, {12.0f, 9.0f}, 0.7f);
        else bot.stopDriving();
    });
    bot.stopDriving();
    r.heapRose = bot.position(kSite + "HopperBase/UpComing").y > 1.2f;
    bot.tap(kStart);
    r.boomOut = bot.runUntil([&] { return bot.shown(kTurnRight); }, 30.0);
    bot.wait(2.5); // the pour reaches the ground
    // Turn the boom one way until a second form is full, then the other way for the third.
    bot.hold(kTurnRight);
    bot.runUntil([&] { return formsFilled(bot) >= 2 || bot.logged("levelcomplete"); }, 12.0);
    bot.release(kTurnRight);
    bot.hold(kTurnLeft);
    bot.runUntil([&] { return formsFilled(bot) >= 3 || bot.logged("levelcomplete"); }, 20.0);
    bot.release(kTurnLeft);
    r.formsFilled = formsFilled(bot);
    r.jackParked = glm::length(bot.position(kSite + "PalletJack") - jackAtStart) > 0.5f &&
                   glm::length(bot.position(kSite + "PalletJack") - bot.position(kSite + "JackSpot")) < 0.5f;
    r.complete = bot.completed(10.0);
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    bot.writeScriptIfAsked();
    r.trace = bot.trace({kSite + "Excavator", kMixer});
    return r;
}

TEST(Level7, TheGrappleClearsTheYardAndTheMixerFillsThePumpForTheFoundations) {
    const LevelSevenRun r = playLevelSeven();
    EXPECT_TRUE(r.controlsShown) << "the arm sticks show for the grapple";
    EXPECT_TRUE(r.mixerCalled) << "the log set on its stack calls the mixer";
    EXPECT_NE(r.percentAtMixer, "0%") << "each branch and the log count 2.5%";
    EXPECT_TRUE(r.pumpStart) << "the mixer at the pump fills it and the pump's start button comes";
    EXPECT_TRUE(r.heapRose) << "the concrete rises in the pump's hopper";
    EXPECT_TRUE(r.boomOut) << "the boom unfolds and its turn buttons come";
    EXPECT_EQ(r.formsFilled, 3) << "the pump fills the three forms";
    EXPECT_TRUE(r.complete) << "the third form completes the level once and unlocks level 8\n" << r.trace;
    std::printf("level 7: %.1f game s, %d taps, %d pushes, %s when the mixer came\n", r.seconds, r.taps, r.pushes,
                r.percentAtMixer.c_str());
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

TEST(Level7, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelSeven().trace, playLevelSeven().trace);
}

} // namespace
} // namespace dig::test
