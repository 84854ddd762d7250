// The shipped gameplay scene: loading it with all thirteen level roots, and a headless frame of each of
// levels 1 to 8 while its first machine drives (update and physics, no drawing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "demolition/FracturedChunk.h"
#include "platform/core/Scene.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"

namespace dig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Runtime> gameAt(int level) {
    RuntimeConfig config;
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    auto rt = std::make_unique<Runtime>(config);
    rt->store().setInt("agreed", 1);
    rt->store().setInt("Tutorial", 1);
    rt->store().setInt("level", level);
    rt->scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    return rt;
}

// From the files to a built scene: read, parse, instance the prefabs, create every object and component.
void GameplaySceneLoad(benchmark::State& state) {
    size_t objects = 0;
    for (auto _ : state) {
        auto rt = gameAt(1);
        SceneManager& scenes = rt->scenes();
        const int index = scenes.indexOf("Gameplay");
        const auto start = std::chrono::steady_clock::now();
        scenes.switchNow(index);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        objects = rt->activeScene().objectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(GameplaySceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of a level three seconds in, the child holding the throttle; `realTime` is game time over
// the time the frame costs.
void LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto rt = gameAt(level);
    rt->scenes().switchNow(rt->scenes().indexOf("Gameplay"));
    rt->advanceFrames(180, kFrame);
    rt->service<InputAxes>().setAxis("Vertical", 1.0f);
    const PhysicsWorld& physics = rt->service<PhysicsWorld>();
    double spent = 0.0, awake = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rt->frame(kFrame);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        spent += s;
        awake += physics.awakeBodyCount();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["realTime"] = kFrame * frames / spent;
    state.counters["awakeBodies"] = awake / frames;
    state.counters["looseChunks"] = FracturedChunk::count(*rt);
}
BENCHMARK(LevelFrame)->DenseRange(1, 8)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
} // namespace dig
BENCHMARK_MAIN();
