// Level 1 in a window run, frame by frame at the game's own pace (60 a second): the main thread's CPU time
// and the wall time of one frame (window events, the runtime frame, the swap). The same frame function runs
// in the browser build, whose figures come from `scripts/web --bench`; bench/README-web.md compares them.
// Run it under `xvfb-run -a -s "-screen 0 1280x720x24"`; without a display SDL's offscreen driver is used.
#include <benchmark/benchmark.h>

#include "WindowBench.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <unistd.h>

#include "app/WindowRun.h"
#include "platform/render/Window.h"

namespace {

using namespace dig;
using bench::threadSeconds;
using Clock = std::chrono::steady_clock;

void level1Frame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const auto data = std::filesystem::temp_directory_path() / ("digsite-level1-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    // Level 1 with consent given and the tutorial done; the briefing is closed after two seconds.
    const auto script = data / "level1.json";
    std::ofstream(script) << R"({"events": [
        {"at": 0, "store": {"key": "agreed", "value": 1}}, {"at": 0, "store": {"key": "Tutorial", "value": 1}},
        {"at": 0, "store": {"key": "level", "value": 1}},
        {"at": 2, "press": "Canvas/MissionPanel/Card/CloseButton"}]})";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    {
        auto opened = Window::open(WindowSettings{});
        if (!opened.window) {
            state.SkipWithError(opened.error.c_str());
            SDL_Quit();
            return;
        }
        CommandLine cmd;
        cmd.assets = DIGSITE_SOURCE_ASSETS;
        cmd.dataDir = data;
        cmd.scene = "Gameplay";
        cmd.input = script;
        WindowRun run(cmd, *opened.window);
        if (run.start() != 0) {
            state.SkipWithError("the run did not start");
            return;
        }
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
        auto next = Clock::now();
        auto paced = [&](auto&& body) {
            body();
            next += step;
            std::this_thread::sleep_until(next);
        };
        for (int i = 0; i < 240; ++i) paced([&] { run.frame(); }); // the briefing closes, the level settles
        double wall = 0.0;
        for (auto _ : state) {
            paced([&] {
                const auto start = Clock::now();
                const double cpu = threadSeconds();
                run.frame();
                state.SetIterationTime(threadSeconds() - cpu);
                wall += std::chrono::duration<double>(Clock::now() - start).count();
            });
        }
        state.counters["wallMsPerFrame"] = wall * 1e3 / static_cast<double>(state.iterations());
    }
    SDL_Quit();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

} // namespace

BENCHMARK(level1Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
