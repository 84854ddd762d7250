#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "levels/LevelBot.h"

namespace dig::test {
namespace {

const std::string kJob = "Levels/Level1/Site/";

// The excavator's part, as a child does it: drive up to the tipped sand, then three times curl the bucket
// into a lump, lift and swing it over the hopper, tip it and swing back. One cycle of the arm sticks.
void digThreeLumps(LevelBot& bot) {
    bot.axis("Vertical", 1);
    bot.wait(2.0);
    bot.axis("Vertical", 0);
    bot.wait(0.5);
    for (int lump = 0; lump < 3; ++lump) {
        bot.axis("execLBow", -1);
        bot.axis("execHand", -1);
        bot.wait(1.4);
        bot.axis("execLBow", 1);
        bot.axis("execHand", 0);
        bot.axis("execBody", 1);
        bot.wait(1.2);
        bot.axis("execLBow", 0);
        bot.axis("execArm", 1);
        bot.wait(1.0);
        bot.axis("execArm", 0);
        bot.wait(0.2);
        bot.axis("execBody", 0);
        bot.axis("execHand", 1);
        bot.wait(1.2);
        bot.axis("execHand", 0);
        bot.axis("execBody", -1);
        bot.axis("execArm", -1);
        bot.wait(1.0);
        bot.axis("execArm", 0);
        bot.wait(1.26);
        bot.axis("execBody", 0);
        bot.wait(0.24);
    }
}

struct LevelOneRun {
    bool arrived = false, craneTookOver = false, pillarsPlaced = false, tipShown = false, excavatorTookOver = false;
    bool barNotFullEarly = true, barEndsFull = false, complete = false, resetWorks = false;
    double seconds = 0.0;
    int taps = 0, pushes = 0;
    std::string trace;
};

LevelOneRun playLevelOne(float frameSeconds = TestRuntime::frameSeconds) {
    LevelOneRun r;
    LevelBot bot(1, frameSeconds);
    if (!bot.openFromLevelSelection()) return r;
    const std::string truck = kJob + "DumpTruck";
    // A false start: off the road into the grass, then the pause panel's reset puts the truck back.
    const glm::vec3 start = bot.position(truck);
    bot.axis("Horizontal", 1);
    bot.axis("Vertical", 1);
    bot.wait(2.0);
    bot.stopDriving();
    bot.tap("Canvas/GamePlay/PauseButton");
    bot.wait(0.5);
    bot.tap("Canvas/Pause/Card/ResetButton");
    bot.wait(1.0);
    const glm::vec3 back = bot.position(truck);
    r.resetWorks = !bot.shown("Canvas/Pause") && glm::length(glm::vec2(back.x - start.x, back.z - start.z)) < 0.2f;
    // The truck drives up the road to the site's marker; the crane takes over 1.5 s after it stops.
    r.arrived = bot.driveTo(truck, {0.0f, 34.0f}, 4.5f, 30.0);
    r.craneTookOver = bot.runUntil([&] { return bot.shown(kJob + "UI/MobileCraneControls"); }, 4.0);
    bot.wait(1.0); // a child looks at the new buttons first
    const std::string ui = kJob + "UI/MobileCraneControls/";
    // Lift the pillars clear, reach out, and slew until the load hangs over the green pad; then lower it.
    bot.holdFor(ui + "HookUp", 1.0);
    bot.holdFor(ui + "RodOut", 0.6);
    const glm::vec3 pad = bot.position(kJob + "Final");
    const std::string load = kJob + "MobileCrane/HookAssembly/Load";
    bot.hold(ui + "TurnRight");
    bot.runUntil([&] {
        const glm::vec3 p = bot.position(load);
        return glm::length(glm::vec2(p.x - pad.x, p.z - pad.z)) < 1.0f;
    }, 20.0);
    bot.release(ui + "TurnRight");
    bot.hold(ui + "HookDown");
    r.tipShown = bot.runUntil([&] { return bot.shown(kJob + "UI/TruckControls/Tip"); }, 6.0);
    bot.release(ui + "HookDown");
    bot.wait(2.5);
    // Two of the bar's five tasks: the truck's arrival and the pillars, each once; the three dumps follow.
    r.pillarsPlaced = bot.text("Canvas/GamePlay/TaskBar/Percent") == "40%";
    // Tip the sand; the excavator takes over once the body is down again.
    bot.tap(kJob + "UI/TruckControls/Tip");
    r.excavatorTookOver = bot.runUntil([&] { return bot.shown("Canvas/GamePlay/Controls/ExcavatorControls"); }, 15.0);
    bot.wait(1.0);
    r.barNotFullEarly = !bot.logged("levelcomplete") && bot.text("Canvas/GamePlay/TaskBar/Percent") == "40%";
    digThreeLumps(bot);
    r.complete = bot.completed(10.0);
    r.barEndsFull = bot.text("Canvas/GamePlay/TaskBar/Percent") == "100%";
    r.seconds = bot.now() - bot.startedAt();
    r.taps = bot.taps();
    r.pushes = bot.pushes();
    if (frameSeconds == TestRuntime::frameSeconds) bot.writeScriptIfAsked();
    // The site leaves its level root at completion and stays in view at the scene root.
    r.trace = bot.trace({"Site/DumpTruck", "Site/MobileCrane", "Site/SandTask/Excavator"});
    return r;
}

void expectWholeJob(const LevelOneRun& r) {
    EXPECT_TRUE(r.resetWorks) << "the pause panel's reset puts the truck back at its start and resumes";
    EXPECT_TRUE(r.arrived) << "the truck reaches the site's marker";
    EXPECT_TRUE(r.craneTookOver) << "the crane's controls come after the truck stops";
    EXPECT_TRUE(r.tipShown) << "the pillars in the green zone bring the truck's tip button";
    EXPECT_TRUE(r.pillarsPlaced) << "the pillars count on the task bar";
    EXPECT_TRUE(r.excavatorTookOver) << "the excavator's controls come after the tip";
    EXPECT_TRUE(r.barNotFullEarly) << "the task bar does not end the level before the excavator's part";
    EXPECT_TRUE(r.barEndsFull) << "each dump counts on the task bar too, so it ends full";
    EXPECT_TRUE(r.complete) << "three dumps complete the level once, unlock level 2, show the panel\n" << r.trace;
}

TEST(Level1, TruckCraneAndExcavatorFinishTheSiteFromTheLevelSelection) {
    const LevelOneRun r = playLevelOne();
    expectWholeJob(r);
    std::printf("level 1: %.1f game s, %d taps, %d pushes\n", r.seconds, r.taps, r.pushes);
    if (std::getenv("DIGSITE_BOT_TRACE")) std::printf("%s", r.trace.c_str());
}

// Frames of 1/30 s hold two physics steps: the truck's arrival and the pillars must still count once each.
TEST(Level1, ASlowDevicePlaysTheSameJob) {
    expectWholeJob(playLevelOne(1.0f / 30.0f));
}

TEST(Level1, TwoRunsPlayTheSame) {
    EXPECT_EQ(playLevelOne().trace, playLevelOne().trace);
}

} // namespace
} // namespace dig::test
