/*
 * Plays whole scenes through the real runtime and judges each by what is left at the end. Building
 * a SceneRun loads the input script, appends the scene to the build order, switches to it, steps
 * frames up to the given time and then copies the log. The tests query that finished run in two
 * ways: log lines show what happened along the way, and objects found by path show the final
 * state. Each test builds its own runtime, so no scene state passes from one to another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "flow/ProgressBar.h"
#include "lifting/CranController.h"
#include "lifting/Hook.h"
#include "lifting/PumpFiller.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Runtime.h"
#include "platform/physics/VehicleController.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Each lifting machine's test scene played headless from its input script, as `digsite --headless --scene
// test/NAME --input assets/scenes/test/NAME.input.json` plays it: only the script's axes, fingers and button
// presses drive it.
struct SceneRun {
    // Held by pointer so that a test can drop the whole runtime early; the log below is a separate
    // copy and outlives it.
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;

    SceneRun(const std::string& scene, double seconds) {
        rt = std::make_unique<Runtime>(test::TestRuntime::shippedAssets());
        rt->service<InputScript>().load(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/test/" + scene +
                                        ".input.json");
        // The samples are found by file, as `--scene test/NAME` finds them.
        rt->scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        auto entries = rt->scenes().buildOrder();
        entries.push_back(
            {scene, std::filesystem::path(DIGSITE_SOURCE_ASSETS) / "scenes" / "test" / (scene + ".json")});
        rt->scenes().setBuildOrder(entries);
        // The sample was appended last, so its index is the count minus one; this holds only once
        // the extended order has been set.
        rt->scenes().switchNow(rt->scenes().sceneCount() - 1);
        // The small tolerance keeps rounding in the summed frame times from adding a frame when
        // the clock lands just under the target. A 15 s run takes about 900 frames.
        while (rt->time().unscaledTime() + 1e-9 < seconds)
            rt->frame(1.0f / 60.0f);
        log = rt->log().captured();
    }
    // Throws instead of returning null, so a wrong path fails the test with the path in its
    // message and callers can use the result directly.
    [[nodiscard]] GameObject& find(const std::string& path) const {
        GameObject* o = rt->activeScene().findPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Matches only the start of a line, so callers may leave out a tail that varies, such as a
    // drawn number.
    [[nodiscard]] bool logged(const std::string& start) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
};

TEST(LiftingScenes, TheTowerCraneRunsItsTrolleyToBothLimitsWorksItsRopeAndSlews) {
    SceneRun run("tower_crane", 38.0);
    for (const char* line : {"trolley out: Trolley entered", "trolley in: Trolley entered",
                             "hook low: Hook entered", "hook high: Hook entered", "slewed: Trolley entered"})
        EXPECT_TRUE(run.logged(line)) << line;
    // The trolley covers 0.1 a step and is tested before it moves, so it rests somewhere above 3.9
    // and up to 4.0; 3.85 leaves room for rounding.
    const float z = run.find("TowerCrane/Slew/Trolley").transform().localPosition().z;
    EXPECT_LE(z, 4.0f);
    EXPECT_GT(z, 3.85f) << "in by at most one step past the limit";
    EXPECT_LE(run.find("TowerCrane").getComponent<CranController>()->ropeLength(), 0.1f);
}

TEST(LiftingScenes, TheMobileCraneLowersItsLoadIntoFinal) {
    SceneRun run("mobile_crane", 16.0);
    EXPECT_TRUE(run.logged("Random Number: "));
    EXPECT_TRUE(run.logged("final: MobileCrane entered"));
    EXPECT_EQ(run.find("TaskBar").getComponent<ProgressBar>()->tasksDone(), 1);
}

TEST(LiftingScenes, TheMobileTowerCraneExtendsRaisesSlewsAndHoists) {
    SceneRun run("mobile_tower_crane", 26.0);
    for (const char* line : {"boom out: Hook entered", "boom up: Hook entered", "hook down: Hook entered",
                             "slewed: Hook entered", "hook up: Hook entered", "boom in: Hook entered"})
        EXPECT_TRUE(run.logged(line)) << line;
}

TEST(LiftingScenes, TheGrappleStacksThreeLogsAndCompletesLevelFive) {
    SceneRun run("grapple", 24.0);
    EXPECT_EQ(run.find("Excavator/Body/BoomMount/Boom/Arm/Grapple/Tool").getComponent<Hook>()->count, 3);
    // One child in each slot shows the logs were spread out; the hook's count alone would also
    // accept three logs in one slot.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run.find("Pile/Slot" + std::to_string(i)).transform().childCount(), 1);
    EXPECT_TRUE(run.logged("levelcomplete"));
}

TEST(LiftingScenes, TheTrailerReachesItsMarkerAndHandsOverToTheCrane) {
    SceneRun run("trailer", 15.0);
    EXPECT_TRUE(run.logged("crane gate: MobileCrane entered"));
    // The hand-over has three parts that must agree: the truck loses its driver, the crane gains
    // one, and the camera is anchored to the crane.
    EXPECT_FALSE(run.find("TrailerTruck").getComponent<VehicleController>()->driverCanControl);
    EXPECT_TRUE(run.find("MobileCrane").getComponent<VehicleController>()->driverCanControl);
    EXPECT_EQ(run.find("Camera").getComponent<FollowCamera>()->anchor.get(), &run.find("MobileCrane"));
    EXPECT_EQ(run.find("Pillars").transform().parent(), nullptr) << "left at the top of the scene";
}

TEST(LiftingScenes, TheMixerParksUnloadsAndCompletesLevelFiveAfterItsWait) {
    // The two runs bracket the moment of completion: no line by 32.9 s, a line by 33.2 s. With a
    // 22 s wait this puts the press at about 11 s.
    SceneRun early("concrete_mixer", 32.9);
    EXPECT_FALSE(early.logged("levelcomplete")) << "not before 22 s after the press";
    // Frees the first runtime before the second is built, so the two do not exist side by side.
    early.rt.reset();
    SceneRun run("concrete_mixer", 33.2);
    EXPECT_TRUE(run.logged("levelcomplete"));
    EXPECT_NEAR(run.find("Foundation/Fill").transform().localPosition().y, -2.22f, 1e-4f);
    EXPECT_NEAR(run.find("ConcreteMixer").transform().position().z, 33.0f, 0.1f) << "parked at its pose";
}

TEST(LiftingScenes, ThePumpUnfoldsAndCompletesAfterThreeFillings) {
    SceneRun run("concrete_pump", 44.0);
    EXPECT_TRUE(run.logged("Start Now"));
    EXPECT_EQ(run.find("ConcretePump").getComponent<PumpFiller>()->filled(), 3);
    EXPECT_TRUE(run.logged("levelcomplete"));
}

} // namespace
} // namespace dig
