/*
 * Runs an excavator, a loader, a bulldozer with its pile reach and a well builder whose references
 * were never assigned, and checks that they log what is missing and carry on. The machines stand
 * 10 m or more apart, each with the object it reacts to, and are driven by input axes, direct
 * calls and trigger contact in turn. The log is read at the end.
 */
#include <gtest/gtest.h>

#include "earthworks/Buildozer.h"
#include "earthworks/EarthworksSite.h"
#include "earthworks/ExcavatorControl.h"
#include "earthworks/FrontLoader.h"
#include "earthworks/PileReach.h"
#include "earthworks/WellConstruction.h"
#include "platform/input/InputAxes.h"

namespace dig {
namespace {

// Machines whose scene left every reference empty keep running: each skipped step says so in the log, and a
// step that runs every physics step says it once.
TEST(EmptyReferences, MachinesSkipTheStepsThatNeedThemWithoutStopping) {
    test::EarthworksSite s;
    GameObject& digger = s.make("Excavator");
    s.kinematic(digger);
    digger.addComponent<ExcavatorControl>();
    GameObject& loader = s.box("Loader", {10, 0, 0}, {1, 1, 1}, true);
    s.kinematic(loader);
    loader.addComponent<FrontLoader>();
    GameObject& dozer = s.make("Bulldozer", nullptr, {-10, 0, 0});
    auto& bz = dozer.addComponent<Buildozer>();
    GameObject& reach = s.box("Reach", {-10, 0, 0}, {1, 1, 1}, true);
    s.kinematic(reach);
    reach.addComponent<PileReach>();
    GameObject& builder = s.box("WellBuilder", {20, 0, 0}, {1, 1, 1}, true);
    // Building is allowed from the start, so the missing placingPiece is what holds the well back.
    builder.addComponent<WellConstruction>().isAllow = true;
    GameObject& well = s.tagged(s.box("Well", {20, 10, 0}, {1, 1, 1}), "Well");
    s.kinematic(well);
    s.make("Piece", &well);
    s.tagged(s.box("Stone", {10, 0, 0}, {0.5f, 0.5f, 0.5f}, true), "PickAble");
    s.tagged(s.box("Thrower", {0, 0, 0}, {2, 2, 2}, true), "Untagged");
    GameObject& pile = s.tagged(s.box("Pile", {-10, 0, 0}, {0.5f, 0.5f, 0.5f}, true), "PickAble");

    auto& axes = s.t.runtime().service<InputAxes>();
    for (const char* a : {"execBody", "execLBow", "execArm", "execHand"}) axes.setAxis(a, 1.0f);
    s.steps(20);
    // Reversing the hand axis takes the excavator through its curl as well as its tip.
    axes.setAxis("execHand", -1.0f);
    s.steps(20);
    // These calls cover a real pile, a null pile and an unload with nothing loaded; none may leave
    // the bulldozer holding a load.
    bz.LoadFront(&pile);
    bz.LoadFront(nullptr);
    bz.UnloadFront();
    reach.getComponent<PileReach>()->Scoop();
    well.transform().setPosition({20, 0, 0});
    s.seconds(3.0);

    // The axes were held for 40 physics steps, so a count of exactly one shows that the message is
    // not repeated at each step.
    EXPECT_EQ(s.t.log().count("ExcavatorControl: body is not set"), 1);
    EXPECT_EQ(s.t.log().count("ExcavatorControl: hand is not set"), 1);
    EXPECT_EQ(s.t.log().count("ExcavatorControl: silencerParticles is not set"), 1);
    EXPECT_TRUE(s.t.log().contains("FrontLoader: front is not set"));
    EXPECT_TRUE(s.t.log().contains("Buildozer: front is not set"));
    EXPECT_TRUE(s.t.log().contains("Buildozer: LoadFront needs a pile"));
    EXPECT_TRUE(s.t.log().contains("PileReach: buildozer is not set"));
    EXPECT_TRUE(s.t.log().contains("WellConstruction: placingPiece is not set"));
    EXPECT_FALSE(bz.holdsLoad());
}

} // namespace
} // namespace dig
