// Main-thread CPU time per frame of a window run (update plus render submission; the wait for the
// picture at the swap is left out), draw calls per frame and the process's peak memory, for the main menu
// and for the busiest sample scene (the render sample with 400 structure chunks and a 200-piece well
// added). Run it under `xvfb-run -a -s "-screen 0 1280x720x24"`; without a display SDL's offscreen
// driver is used.
#include <benchmark/benchmark.h>

#include "WindowBench.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <SDL.h>
#include <sys/resource.h>

#include "app/RunSetup.h"
#include "app/WindowApp.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace dig;
using bench::threadSeconds;

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The 400 chunks of a demolition level (each its own small generated mesh) and a well of 200 pieces.
void addCrowd(Runtime& rt) {
    Scene& s = rt.activeScene();
    for (int i = 0; i < 400; ++i) {
        auto mesh = std::make_shared<Mesh>(shapes::box());
        for (Vertex& v : mesh->vertices) v.position *= 0.8f + 0.0005f * static_cast<float>(i);
        mesh->computeBounds();
        GameObject& o = s.createObject("Chunk" + std::to_string(i));
        o.transform().setPosition({-14.0f + static_cast<float>(i % 20) * 0.9f, 0.45f + static_cast<float>(i / 20) * 0.9f, 14.0f});
        o.addComponent<MeshRenderer>().setMesh(mesh);
        o.addComponent<Material>().color = {0.85f, 0.45f, 0.3f, 1.0f};
    }
    for (int i = 0; i < 200; ++i) {
        const float a = static_cast<float>(i) * 0.35f;
        GameObject& o = s.createObject("Piece" + std::to_string(i));
        o.transform().setPosition({12.0f + 2.5f * std::cos(a), 0.12f + 0.25f * static_cast<float>(i / 18), 14.0f + 2.5f * std::sin(a)});
        o.transform().setEulerAngles({0, -glm::degrees(a), 0});
        o.transform().setLocalScale({1.0f, 0.24f, 0.5f});
        o.addComponent<MeshRenderer>().setShape(i % 3 ? MeshShape::Box : MeshShape::Cylinder);
        o.addComponent<Material>().color = {0.7f, 0.7f, 0.75f, 1.0f};
    }
}

void frameCost(benchmark::State& state, const char* scene, bool crowd, bool draw = true) {
    // Without drawing: the update alone, for comparison.
    bench::withWindowRuntime(state, !draw, [&](Runtime& rt, Window& window) {
        rt.scenes().loadBuildOrder(rt.config().assetsDir);
        int index = rt.scenes().indexOf(scene);
        if (index < 0) index = addSceneFile(rt.scenes(), rt.config().assetsDir, scene);
        rt.scenes().switchNow(index);
        if (crowd) addCrowd(rt);
        for (int i = 0; i < 30; ++i) { // settle: first uploads, shader warm-up
            rt.frame(1.0f / 60.0f);
            window.swap();
        }
        double wall = 0.0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = threadSeconds();
            rt.frame(1.0f / 60.0f);
            state.SetIterationTime(threadSeconds() - cpu);
            window.swap();
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const RenderStats& s = rt.service<Renderer>().stats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["shadowDraws"] = s.shadowDrawCalls;
        state.counters["instances"] = s.instances;
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.counters["wallMsPerFrame"] = wall * 1e3 / static_cast<double>(state.iterations());
        state.counters["peakMB"] = peakMegabytes();
    });
}

} // namespace

BENCHMARK_CAPTURE(frameCost, main_menu, "MainMenu", false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(frameCost, render_sample, "test/render_sample", false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(frameCost, busiest_sample, "test/render_sample", true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_CAPTURE(frameCost, busiest_sample_update_only, "test/render_sample", true, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
