// The bonus levels of the shipped game, headless, one 1/60 s frame at a time: level 11 (the front loader
// driving a circle through its 30 boxes) and level 12 (the tower crane turning while a set of loads flies
// into the tower). Reports the cost of a frame and the real-time factor (game seconds per wall second).
#include <benchmark/benchmark.h>

#include <string>

#include "flow/Preferences.h"
#include "lifting/PlacingObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputAxes.h"

namespace dig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct LevelRun {
    Runtime rt;
    explicit LevelRun(int level)
        : rt([] {
              RuntimeConfig c;
              c.assetsDir = DIGSITE_SOURCE_ASSETS;
              return c;
          }()) {
        rt.scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        writeStoredInt(kAgreedKey, 1);
        writeStoredInt(kTutorialKey, 1);
        Preferences::Instance()->Level(level);
        rt.scenes().switchNow(rt.scenes().indexOf("Gameplay"));
        rt.advanceFrames(120, kFrame); // the start fade, the level settles on its wheels
        if (GameObject* briefing = rt.activeScene().findPath("Canvas/MissionPanel"))
            briefing->setActive(false);
    }
};

// The time column is the cost of a frame; realtime_x is game seconds per wall second.
void report(benchmark::State& state) {
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(kFrame) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Level11Frame(benchmark::State& state) {
    LevelRun run(11);
    InputAxes& axes = run.rt.service<InputAxes>();
    axes.setAxis("Vertical", 0.8f);
    axes.setAxis("Horizontal", 0.5f);
    for (auto _ : state)
        run.rt.frame(kFrame);
    report(state);
}
BENCHMARK(BM_Level11Frame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_Level12Frame(benchmark::State& state) {
    LevelRun run(12);
    run.rt.service<InputAxes>().setAxis("SCranRotateHor", 1.0f);
    GameObject* placer = run.rt.activeScene().findPath("Levels/Level12/Site/Placers/Placer1");
    PlacingObjects* set = placer ? placer->getComponent<PlacingObjects>() : nullptr;
    if (!set) return state.SkipWithError("level 12 has no first placing set");
    set->animationSpeed = 8.0f; // its five loads stay in the air over most of the measured frames
    set->PlacingNow();
    for (auto _ : state)
        run.rt.frame(kFrame);
    report(state);
}
BENCHMARK(BM_Level12Frame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
