// Draw calls and main-thread CPU time per frame of a window run for every machine's sample scene and for
// the start of levels 1 and 3 to 7 in the gameplay scene (the shared site and its dressing included), so that a
// change to how the machines and the site look shows what it costs. Run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"`; DIGSITE_BENCH_ASSETS=DIR measures another copy of the assets
// with the same binary (before/after a restyle).
#include <benchmark/benchmark.h>

#include "WindowBench.h"

#include "app/RunSetup.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/KeyValueStore.h"

namespace {

using namespace dig;
using bench::threadSeconds;

// `level` 0: a sample scene by file name; otherwise the gameplay scene at that level.
void machineFrame(benchmark::State& state, const char* scene, int level) {
    bench::withWindowRuntime(state, false, [&](Runtime& rt, Window& window) {
        if (level > 0) {
            rt.store().setInt("agreed", 1);
            rt.store().setInt("Tutorial", 1);
            rt.store().setInt("level", level);
        }
        rt.scenes().loadBuildOrder(rt.config().assetsDir);
        int index = rt.scenes().indexOf(scene);
        if (index < 0) index = addSceneFile(rt.scenes(), rt.config().assetsDir, scene);
        rt.scenes().switchNow(index);
        for (int i = 0; i < 90; ++i) { // settle: first uploads, the level switched on
            rt.frame(1.0f / 60.0f);
            window.swap();
        }
        for (auto _ : state) {
            const double cpu = threadSeconds();
            rt.frame(1.0f / 60.0f);
            state.SetIterationTime(threadSeconds() - cpu);
            window.swap();
        }
        const RenderStats& s = rt.service<Renderer>().stats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["shadowDraws"] = s.shadowDrawCalls;
        state.counters["uiDraws"] = s.uiDrawCalls;
        state.counters["instances"] = s.instances;
        state.counters["triangles"] = static_cast<double>(s.triangles);
    });
}

} // namespace

#define MACHINE(name, scene) \
    BENCHMARK_CAPTURE(machineFrame, name, scene, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120)
MACHINE(excavator, "test/excavator");
MACHINE(front_loader, "test/front_loader");
MACHINE(bulldozer, "test/bulldozer");
MACHINE(hauling, "test/hauling");
MACHINE(traffic, "test/traffic");
MACHINE(mobile_crane, "test/mobile_crane");
MACHINE(tower_crane, "test/tower_crane");
MACHINE(mobile_tower_crane, "test/mobile_tower_crane");
MACHINE(concrete_mixer, "test/concrete_mixer");
MACHINE(concrete_pump, "test/concrete_pump");
MACHINE(grapple, "test/grapple");
MACHINE(trailer, "test/trailer");
#define LEVEL(n) \
    BENCHMARK_CAPTURE(machineFrame, level##n, "Gameplay", n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120)
LEVEL(1);
LEVEL(3);
LEVEL(4);
LEVEL(5);
LEVEL(6);
LEVEL(7);

BENCHMARK_MAIN();
