/*
 * Plays five earthworks scenes from recorded input and checks where each one ends. SceneRun boots
 * a runtime, steps the scene at 60 frames a second for a fixed length, then keeps the captured log
 * and a text dump of the state. The tests read that log and look up live objects to check counts,
 * flags and positions. Each test ends with expectSameAgain, which destroys the first runtime and
 * replays the scene for the same length, so object lookups have to come before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "earthworks/Buildozer.h"
#include "earthworks/ExcavatorControl.h"
#include "earthworks/FrontLoader.h"
#include "platform/core/Runtime.h"
#include "platform/data/StateDump.h"
#include "platform/physics/VehicleController.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Each machine's test scene played headless from its input script, as `digsite --headless --scene NAME
// --input assets/scenes/test/NAME.input.json` plays it: only the script's axes and button presses drive it.
struct SceneRun {
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;
    std::string state;

    // All the work happens in the constructor: when it returns, the scene has already been played
    // to the end and the tests inspect the result.
    SceneRun(const std::string& scene, double seconds) {
        rt = std::make_unique<Runtime>(test::TestRuntime::shippedAssets());
        rt->service<InputScript>().load(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/test/" + scene + ".input.json");
        rt->scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        const int index = rt->scenes().indexOf(scene);
        // A wrong scene name stops here with its name in the message, instead of passing a
        // negative index to the switch.
        if (index < 0) throw std::runtime_error(scene + " is not in the build order");
        // The loop below runs whole 1/60 s frames. Its 1e-9 s allowance keeps a rounding error in
        // the summed time from adding one more frame at the end.
        rt->scenes().switchNow(index);
        while (rt->time().unscaledTime() + 1e-9 < seconds) rt->frame(1.0f / 60.0f);
        // Log and state are held as values of their own, so they can still be compared once the
        // runtime has been destroyed.
        log = rt->log().captured();
        state = dumpState(*rt).dump();
    }
    [[nodiscard]] GameObject* find(const std::string& path) const { return rt->activeScene().findPath(path); }
    [[nodiscard]] bool logged(const std::string& line) const { return std::count(log.begin(), log.end(), line) > 0; }
    /// Index of the first line equal to `line`, or -1.
    [[nodiscard]] long at(const std::string& line) const {
        // The whole line has to match, so looking for "1" does not find "Total Objects: 10".
        auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? -1 : it - log.begin();
    }
};

// Plays the scene again, after the first run's runtime has gone (values the game keeps static live for one
// app run, so two runtimes must not be alive together), and compares what both runs left behind.
void expectSameAgain(SceneRun& first, const std::string& scene, double seconds) {
    // After this reset, find and pointers taken from the first scene are unusable, while logged
    // and at still work on the stored log.
    first.rt.reset();
    const SceneRun second(scene, seconds);
    EXPECT_EQ(first.log, second.log) << "the same script gives the same log";
    EXPECT_EQ(first.state, second.state) << "and the same final state";
}

TEST(EarthworksScenes, TheExcavatorDigsLevelOnesThreeLumpsIntoTheHopperAndCompletes) {
    SceneRun run("excavator", 26.0);
    EXPECT_GE(run.at("1"), 0);
    // A missing line gives -1. With "1" known to be at 0 or later, a missing "2" fails here, and
    // the same holds down the chain to "levelcomplete".
    EXPECT_LT(run.at("1"), run.at("2"));
    EXPECT_LT(run.at("2"), run.at("3"));
    EXPECT_LT(run.at("3"), run.at("levelcomplete"));
    const auto* ex = run.find("SandTask/Excavator")->getComponent<ExcavatorControl>();
    EXPECT_EQ(ex->count, 3);
    EXPECT_TRUE(run.find("SandTask/Hopper/Pile")->activeSelf());
    expectSameAgain(run, "excavator", 26.0);
}

TEST(EarthworksScenes, TheExcavatorFillsThePoolInLevelTen) {
    SceneRun run("excavator_water", 32.0);
    EXPECT_EQ(run.find("WaterTask/Excavator")->getComponent<ExcavatorControl>()->count, 4);
    EXPECT_TRUE(run.logged("levelcomplete"));
    EXPECT_TRUE(run.find("WaterTask/Pool/Water")->activeSelf());
    EXPECT_NEAR(run.find("WaterTask/Pool/Water")->transform().localScale().y, 0.8448454f, 1e-5f);
    EXPECT_NEAR(run.find("WaterTask/PondSite/Pond")->transform().localScale().x, 0.0f, 1e-5f) << "drained flat";
    expectSameAgain(run, "excavator_water", 32.0);
}

TEST(EarthworksScenes, TheFrontLoaderPutsBothStonesIntoTheGardenWall) {
    SceneRun run("front_loader", 24.0);
    const auto* fl = run.find("Loader/Body/LiftArm/BucketMount/Bucket")->getComponent<FrontLoader>();
    EXPECT_EQ(fl->count, 2);
    EXPECT_TRUE(run.logged("levelcomplete"));
    for (const char* slot : {"GardenWall/PlacingArea/Slot0", "GardenWall/PlacingArea/Slot1"}) {
        const glm::vec3 place = run.find(slot)->transform().position();
        // A slot counts as filled when a root object whose name starts with "Stone" lies within
        // 0.01 of it. A stone still parented to the bucket is not a root, so it does not count.
        const bool filled = std::any_of(run.rt->activeScene().rootTransforms().begin(),
                                        run.rt->activeScene().rootTransforms().end(), [&](const Transform* t) {
                                            return t->object().name().rfind("Stone", 0) == 0 &&
                                                   glm::distance(t->position(), place) < 0.01f;
                                        });
        EXPECT_TRUE(filled) << slot;
    }
    expectSameAgain(run, "front_loader", 24.0);
}

TEST(EarthworksScenes, TheBulldozerHandsOverToTheDumpTruckInLevelSix) {
    SceneRun run("bulldozer", 52.0);
    // The lines are looked up one at a time, so their presence is checked but not their order.
    for (const char* line : {"Total Objects: 10", "Total Objects: 9", "Total Objects: 8", "Total Objects: 7"})
        EXPECT_TRUE(run.logged(line)) << line;
    GameObject* truck = run.find("DumpTruck");
    // Both flags are checked, because a hand-over that left the bulldozer under control as well
    // would let one script drive two machines.
    EXPECT_TRUE(truck->getComponent<VehicleController>()->driverCanControl);
    EXPECT_FALSE(run.find("Bulldozer")->getComponent<VehicleController>()->driverCanControl);
    EXPECT_GT(truck->transform().position().z, 10.0f) << "the script drove the truck after the hand-over";
    EXPECT_TRUE(run.find("PlayerCam")->activeSelf());
    EXPECT_FALSE(run.find("FreeCam")->activeSelf());
    expectSameAgain(run, "bulldozer", 52.0);
}

TEST(EarthworksScenes, TheWellGrowsBesideTheTruckAndCompletes) {
    SceneRun run("well", 22.0);
    EXPECT_TRUE(run.logged("Trigger entered with: Well"));
    EXPECT_TRUE(run.logged("levelcomplete"));
    const Transform& well = run.find("Well")->transform();
    EXPECT_EQ(well.childCount(), 60) << "30 places, 30 pieces";
    EXPECT_FALSE(run.find("WellMarker")->activeSelf());
    expectSameAgain(run, "well", 22.0);
}

} // namespace
} // namespace dig
