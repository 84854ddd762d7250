// The main menu with its living site (an excavator digging, a truck driving its loop, a crane slewing):
// main-thread CPU time per frame, with drawing (update plus render submission, the swap left out) and
// without (the update alone, as a headless run does it), and the draw calls of one frame split into the
// main pass, the shadow pass and the interface. Run it under `xvfb-run -a -s "-screen 0 1280x720x24"`;
// without a display SDL's offscreen driver is used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include <SDL.h>

#include "app/WindowApp.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace dig;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    {
        WindowSettings ws;
        ws.vsync = false;
        auto opened = Window::open(ws);
        if (!opened.window) {
            state.SkipWithError(opened.error.c_str());
            SDL_Quit();
            return;
        }
        RuntimeConfig config;
        config.assetsDir = DIGSITE_SOURCE_ASSETS;
        config.headless = false;
        Runtime rt(config);
        std::string error;
        if (!startWindowServices(rt, *opened.window, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        startMenu(rt);
        for (auto _ : state) {
            const double cpu = threadSeconds();
            rt.frame(1.0f / 60.0f);
            state.SetIterationTime(threadSeconds() - cpu);
            opened.window->swap();
        }
        const RenderStats& s = rt.service<Renderer>().stats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["shadowDraws"] = s.shadowDrawCalls;
        state.counters["uiDraws"] = s.uiDrawCalls;
        state.counters["instances"] = s.instances;
    }
    SDL_Quit();
}

} // namespace

BENCHMARK(menuUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(menuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
