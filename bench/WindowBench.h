#pragma once
// Shared by the benchmarks that draw: CPU time of this thread, and a runtime on a real window (SDL's
// offscreen driver when there is no display) with the window services started.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <SDL.h>

#include "app/WindowApp.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"

namespace dig::bench {

/// CPU seconds this thread has used (the wait for the picture at the swap is left out).
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// CPU seconds the whole process has used, every thread (a software renderer's workers) included.
inline double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Seconds on a steady clock.
inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Opens a window without vsync, makes a runtime on the source assets (or the folder DIGSITE_BENCH_ASSETS
/// names, to compare two versions of the scene data with one binary; headless: update without drawing)
/// with the window services, and calls body(runtime, window); skips the benchmark when any of it fails.
template <class Body> void withWindowRuntime(benchmark::State& state, bool headless, Body&& body) {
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
        } else {
            RuntimeConfig config;
            const char* other = std::getenv("DIGSITE_BENCH_ASSETS");
            config.assetsDir = other && *other ? other : DIGSITE_SOURCE_ASSETS;
            config.headless = headless;
            Runtime rt(config);
            std::string error;
            if (startWindowServices(rt, *opened.window, error)) body(rt, *opened.window);
            else state.SkipWithError(error.c_str());
        }
    }
    SDL_Quit();
}

} // namespace dig::bench
