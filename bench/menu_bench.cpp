// The main menu with its living site (an excavator digging, a truck driving its loop, a crane slewing):
// main-thread CPU time per frame, with drawing (update plus render submission, the swap left out) and
// without (the update alone, as a headless run does it), and the draw calls of one frame split into the
// main pass, the shadow pass and the interface; with drawing also the CPU of the whole process a frame
// (`processMs`, the software renderer's threads included) and wall time a frame (`wallMs`), both around
// the frame and its swap. Run it under `xvfb-run -a -s "-screen 0 1280x720x24"`;
// without a display SDL's offscreen driver is used.
#include <benchmark/benchmark.h>

#include "WindowBench.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <SDL.h>

#include "app/WindowApp.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace dig;
using bench::threadSeconds;

void startMenu(Runtime& rt) {
    rt.scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    rt.scenes().switchNow(rt.scenes().indexOf("MainMenu"));
    for (int i = 0; i < 30; ++i)
        rt.frame(1.0f / 60.0f); // first uploads, shader warm-up
}

void menuUpdate(benchmark::State& state) {
    RuntimeConfig config;
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    config.headless = true;
    Runtime rt(config);
    startMenu(rt);
    for (auto _ : state) {
        const double cpu = threadSeconds();
        rt.frame(1.0f / 60.0f);
        state.SetIterationTime(threadSeconds() - cpu);
    }
}

void menuFrame(benchmark::State& state) {
    bench::withWindowRuntime(state, false, [&](Runtime& rt, Window& window) {
        startMenu(rt);
        double process = 0.0, wall = 0.0;
        for (auto _ : state) {
            const double cpu = threadSeconds();
            const double allCpu = bench::processSeconds(), start = bench::wallSeconds();
            rt.frame(1.0f / 60.0f);
            state.SetIterationTime(threadSeconds() - cpu);
            window.swap(); // waits until the picture is finished
            process += bench::processSeconds() - allCpu;
            wall += bench::wallSeconds() - start;
        }
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["processMs"] = process * 1000.0 / frames;
        state.counters["wallMs"] = wall * 1000.0 / frames;
        const RenderStats& s = rt.service<Renderer>().stats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["shadowDraws"] = s.shadowDrawCalls;
        state.counters["uiDraws"] = s.uiDrawCalls;
        state.counters["instances"] = s.instances;
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.counters["mergedRebuilds"] = s.mergedRebuilds;
        state.counters["shadowTriangles"] = static_cast<double>(s.shadowTriangles);
    });
}

} // namespace

BENCHMARK(menuUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(menuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
