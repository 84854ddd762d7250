// What the desktop keys cost a headless frame of the shipped gameplay scene: the keyboard map notes the
// controls on screen every frame and drives their axes while keys are held. Reported as the frame's cost
// with the map over its cost without, for the demolition level whose chunk sounds come and go (6) and a
// machine level (7).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardMap.h"
#include "platform/store/KeyValueStore.h"

namespace dig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Seconds per frame of `level` two seconds in, the throttle held by key (withKeys) or by the stick.
double frameCost(int level, bool withKeys, int frames) {
    RuntimeConfig config;
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    Runtime rt(config);
    rt.store().setInt("agreed", 1);
    rt.store().setInt("Tutorial", 1);
    rt.store().setInt("level", level);
    rt.scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    if (withKeys) rt.service<KeyboardMap>();
    rt.scenes().switchNow(rt.scenes().indexOf("Gameplay"));
    rt.advanceFrames(120, kFrame);
    if (withKeys) rt.service<Keyboard>().press("W");
    else rt.service<InputAxes>().setAxis("Vertical", 1.0f);
    const auto start = std::chrono::steady_clock::now();
    rt.advanceFrames(frames, kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void KeyboardMapFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double with = 0.0, without = 0.0;
    for (auto _ : state) {
        const double w = frameCost(level, true, 600);
        without += frameCost(level, false, 600);
        with += w;
        state.SetIterationTime(w);
    }
    state.counters["withOverWithout"] = with / without;
    state.counters["usPerFrame"] = with / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(KeyboardMapFrame)->Arg(6)->Arg(7)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(8);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
