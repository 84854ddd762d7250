// Bookkeeping costs of the physics layer: bringing Bullet up to date after many bodies are switched,
// added or removed in one frame. Each should grow linearly with the number of bodies touched.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dig {
namespace {

constexpr float step = 0.02f;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A ground and a structure of `count` kinematic chunks, stacked 10 by 10 per layer, all in the simulation.
struct ChunkStructure {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::vector<RigidBody*> chunks;

    explicit ChunkStructure(int count) {
        Scene& s = rt->activeScene();
        GameObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        GameObject& structure = s.createObject("Structure");
        for (int i = 0; i < count; ++i) {
            GameObject& chunk = s.createObject("Chunk", &structure);
            chunk.transform().setLocalPosition({(i % 10) * 0.5f, 0.25f + (i / 100) * 0.5f, ((i / 10) % 10) * 0.5f});
            chunk.addComponent<BoxCollider>().setSize(glm::vec3(0.5f));
            auto& rb = chunk.addComponent<RigidBody>();
            rb.setKinematic(true);
            chunks.push_back(&rb);
        }
        rt->frame(0.0f);
        // A few steps, so that the structure stands as it would in a level (Bullet files it as settled).
        for (int i = 0; i < 4; ++i) rt->service<PhysicsWorld>().simulate(step);
    }

    /// Seconds to let every `stride`th chunk go and bring the simulation up to date.
    double release(int stride = 1) {
        PhysicsWorld& world = rt->service<PhysicsWorld>();
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < chunks.size(); i += static_cast<size_t>(stride)) chunks[i]->setKinematic(false);
        world.refresh();
        return secondsSince(t0);
    }
};

double medianRelease(int count, int runs, int stride = 1) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(ChunkStructure(count * stride).release(stride));
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<size_t>(runs / 2)];
}

// Breaking K kinematic chunks loose in one frame (the sync before the next step; Bullet's step is not timed).
void BM_ReleaseChunks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double total = 0.0;
    for (auto _ : state) {
        ChunkStructure site(count);
        const double took = site.release();
        total += took;
        state.SetIterationTime(took);
    }
    state.counters["perChunk_us"] = total / static_cast<double>(state.iterations()) / count * 1e6;
}
BENCHMARK(BM_ReleaseChunks)->Arg(100)->Arg(400)->Arg(800)->Arg(1600)->UseManualTime()->Unit(benchmark::kMillisecond);

// 800 chunks against eight times 100, in one run (goal: ratio <= 2). Arg 0: a structure of just the chunks
// let go (100 chunks then fit in the caches, 800 do not); arg 1: every 16th or every 2nd chunk of the same
// 1 600-chunk structure, which tells the cost of the number let go from the size of the scene.
void BM_ReleaseChunksScaling(benchmark::State& state) {
    const bool sameStructure = state.range(0) != 0;
    double small = 0.0;
    double large = 0.0;
    for (auto _ : state) {
        small = sameStructure ? medianRelease(100, 15, 16) : medianRelease(100, 15);
        large = sameStructure ? medianRelease(800, 15, 2) : medianRelease(800, 15);
        state.SetIterationTime(large);
    }
    state.counters["ms_100"] = small * 1e3;
    state.counters["ms_800"] = large * 1e3;
    state.counters["ratio_800_over_8x100"] = large / (8.0 * small);
    state.SetLabel(sameStructure ? "from one 1600-chunk structure" : "structure of the chunks let go");
}
BENCHMARK(BM_ReleaseChunksScaling)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sync before a step when nothing changed, in a scene of K kinematic chunks: the floor under every
// figure above.
void BM_IdleRefresh(benchmark::State& state) {
    ChunkStructure site(static_cast<int>(state.range(0)));
    PhysicsWorld& world = site.rt->service<PhysicsWorld>();
    for (auto _ : state) world.refresh();
}
BENCHMARK(BM_IdleRefresh)->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);

// K new bodies (a box each) created in one frame, and the sync that takes them into the simulation.
void BM_SpawnBodies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double sync = 0.0;
    for (auto _ : state) {
        Runtime rt;
        Scene& s = rt.activeScene();
        rt.frame(0.0f);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            GameObject& o = s.createObject("Crate");
            o.transform().setPosition({(i % 50) * 1.1f, 0.5f + (i / 2500) * 1.1f, ((i / 50) % 50) * 1.1f});
            o.addComponent<BoxCollider>();
            o.addComponent<RigidBody>();
        }
        const auto t1 = std::chrono::steady_clock::now();
        rt.service<PhysicsWorld>().refresh();
        sync += secondsSince(t1);
        state.SetIterationTime(secondsSince(t0));
    }
    state.counters["sync_ms"] = sync / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_SpawnBodies)->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

// K bodies in the simulation switched off in one frame, and the sync that takes them out.
void BM_RemoveBodies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Runtime rt;
        Scene& s = rt.activeScene();
        std::vector<GameObject*> crates;
        for (int i = 0; i < count; ++i) {
            GameObject& o = s.createObject("Crate");
            o.transform().setPosition({(i % 50) * 1.1f, 0.5f + (i / 2500) * 1.1f, ((i / 50) % 50) * 1.1f});
            o.addComponent<BoxCollider>();
            o.addComponent<RigidBody>();
            crates.push_back(&o);
        }
        rt.frame(0.0f);
        PhysicsWorld& world = rt.service<PhysicsWorld>();
        world.refresh();
        const auto t0 = std::chrono::steady_clock::now();
        for (GameObject* o : crates) o->setActive(false);
        world.refresh();
        state.SetIterationTime(secondsSince(t0));
    }
}
BENCHMARK(BM_RemoveBodies)->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
