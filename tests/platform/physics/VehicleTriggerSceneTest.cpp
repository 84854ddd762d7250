/*
 * Plays a whole sample scene twice from scratch and demands the same outcome both times, which
 * guards the determinism of physics, scripted input and triggers. playSample() builds a new
 * Runtime for each run, so no state carries over, and returns the gate's log lines and a text dump
 * of the final state. The test checks the first run's lines for their form and then compares both
 * results with the second run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace dig {
namespace {

// What one run leaves behind for comparison, kept as plain text so that it outlives its Runtime.
struct Playthrough {
    std::vector<std::string> gateLines;
    std::string dump;
};

// The sample scene: an input script drives a truck up a ramp and through a trigger gate.
Playthrough playSample() {
    const std::filesystem::path assets = DIGSITE_SOURCE_ASSETS;
    RuntimeConfig config;
    config.assetsDir = assets;
    config.captureLog = true;
    Runtime rt(config);
    rt.service<InputScript>().load(assets / "scenes/test/vehicle_trigger.input.json");
    const auto file = readSceneFile(assets / "scenes/test/vehicle_trigger.json");
    buildScene(*file, rt.replaceActiveScene("VehicleTrigger", 0));
    // 400 steps of 0.02 s are 8 s of play, which must be long enough for the truck to enter the
    // gate and leave it again.
    rt.advanceFrames(400, 0.02f);
    Playthrough out;
    for (const std::string& line : rt.log().captured())
        if (line.rfind("gate:", 0) == 0) out.gateLines.push_back(line);
    out.dump = dumpState(rt).dump(1);
    return out;
}

TEST(VehicleTriggerScene, TheScriptedTruckReachesTheGateOnTheSameStepEveryRun) {
    const Playthrough first = playSample();
    // Must be an ASSERT, since the next lines index both entries.
    ASSERT_EQ(first.gateLines.size(), 2u);
    // A find result of 0 means the line begins with this text. The step number stays open here, so
    // retuning the truck doesn't break the test; only a difference between runs does.
    EXPECT_EQ(first.gateLines[0].find("gate: Truck entered at step "), 0u) << first.gateLines[0];
    EXPECT_EQ(first.gateLines[1].find("gate: Truck left at step "), 0u) << first.gateLines[1];
    const Playthrough second = playSample();
    EXPECT_EQ(second.gateLines, first.gateLines);
    EXPECT_EQ(second.dump, first.dump) << "byte-identical state dumps";
    // Two dumps that both lacked the vehicle would also be equal, so its presence is checked
    // separately.
    EXPECT_NE(first.dump.find("\"VehicleController\""), std::string::npos);
    EXPECT_NE(first.dump.find("\"velocity\""), std::string::npos) << "bodies show their velocity";
}

} // namespace
} // namespace dig
