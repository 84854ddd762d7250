// The shipped gameplay scene: loading it with all thirteen level roots, and a headless frame of each of
// levels 1 to 8 while its first machine drives (update and physics, no drawing). DIGSITE_BENCH_ASSETS=DIR
// measures another copy of the assets with the same binary (before/after a change of scene data).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "demolition/FracturedChunk.h"
#include "platform/core/Scene.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/PhysicsWorld.h"
#include <btBulletDynamicsCommon.h>
#include "platform/store/KeyValueStore.h"

namespace dig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// CPU time of this thread: on a shared machine a frame is not charged for the time others had the core.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string assets() {
    const char* other = std::getenv("DIGSITE_BENCH_ASSETS");
    return other && *other ? other : DIGSITE_SOURCE_ASSETS;
}

std::unique_ptr<Runtime> gameAt(int level) {
    RuntimeConfig config;
    config.assetsDir = assets();
    auto rt = std::make_unique<Runtime>(config);
    rt->store().setInt("agreed", 1);
    rt->store().setInt("Tutorial", 1);
    rt->store().setInt("level", level);
    rt->scenes().loadBuildOrder(config.assetsDir);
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
// the CPU time the frame costs. `awakeBodies` and `contactPoints` are the means over the frames of the
// dynamic bodies awake and of the contact points in the world, `looseChunks` the structure chunks that broke
// loose in the 20 s measured.
void LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto rt = gameAt(level);
    rt->scenes().switchNow(rt->scenes().indexOf("Gameplay"));
    rt->advanceFrames(180, kFrame);
    rt->service<InputAxes>().setAxis("Vertical", 1.0f);
    PhysicsWorld& physics = rt->service<PhysicsWorld>();
    double spent = 0.0, awake = 0.0, points = 0.0;
    for (auto _ : state) {
        const double start = threadSeconds();
        rt->frame(kFrame);
        const double s = threadSeconds() - start;
        state.SetIterationTime(s);
        spent += s;
        awake += physics.awakeBodyCount();
        btDispatcher& d = *physics.bulletWorld().getDispatcher();
        for (int m = 0; m < d.getNumManifolds(); ++m)
            points += d.getManifoldByIndexInternal(m)->getNumContacts();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["contactPoints"] = points / frames;
    state.counters["realTime"] = kFrame * frames / spent;
    state.counters["awakeBodies"] = awake / frames;
    state.counters["looseChunks"] = FracturedChunk::count(*rt);
}
BENCHMARK(LevelFrame)->DenseRange(1, 8)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
} // namespace dig
BENCHMARK_MAIN();
