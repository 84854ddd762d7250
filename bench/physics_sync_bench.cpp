// Bookkeeping costs of the physics layer: bringing Bullet up to date after many bodies are switched,
// added or removed in one frame. Each should grow linearly with the number of bodies touched.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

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
/// With `layersApart` the layers stand a little apart, so that every chunk has the neighbours a chunk of a
/// single layer has (stacked, a chunk inside the block touches 26 others, in one layer at most 8).
struct ChunkStructure {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    std::vector<RigidBody*> chunks;

    explicit ChunkStructure(int count, bool layersApart = false) {
        const float layerPitch = layersApart ? 0.75f : 0.5f;
        Scene& s = rt->activeScene();
        GameObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        GameObject& structure = s.createObject("Structure");
        for (int i = 0; i < count; ++i) {
            GameObject& chunk = s.createObject("Chunk", &structure);
            chunk.transform().setLocalPosition(
                {(i % 10) * 0.5f, 0.25f + static_cast<float>(i / 100) * layerPitch, ((i / 10) % 10) * 0.5f});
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
        const int before = pairs();
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < chunks.size(); i += static_cast<size_t>(stride)) chunks[i]->setKinematic(false);
        world.refresh();
        const double took = secondsSince(t0);
        pairsMade = pairs() - before;
        return took;
    }
    /// Overlapping pairs Bullet holds (kinematic chunks make none among themselves).
    [[nodiscard]] int pairs() const {
        return rt->service<PhysicsWorld>().bulletWorld().getPairCache()->getNumOverlappingPairs();
    }
    int pairsMade = 0; ///< by the last release
};

struct Release {
    double seconds = 0.0;
    int pairsMade = 0;
};

Release medianRelease(int count, int runs, int stride = 1, bool layersApart = false) {
    std::vector<Release> runsDone;
    for (int i = 0; i < runs; ++i) {
        ChunkStructure site(count * stride, layersApart);
        const double took = site.release(stride);
        runsDone.push_back({took, site.pairsMade});
    }
    std::nth_element(runsDone.begin(), runsDone.begin() + runs / 2, runsDone.end(),
                     [](const Release& a, const Release& b) { return a.seconds < b.seconds; });
    return runsDone[static_cast<size_t>(runs / 2)];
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

// 800 chunks against eight times 100, in one run (goal: ratio <= 2), each a structure of just the chunks let
// go. Arg 0: layers a little apart, so that a chunk of the 800 has the neighbours of a chunk of the 100 and
// Bullet makes as many pairs per chunk (the linearity of the work per chunk); arg 1: the layers stacked, where
// a chunk inside the block touches 26 others and the 800 make 2.4 times the pairs per chunk of the single
// layer of 100 (ratio_per_pair takes that out); arg 2: every 16th or every 2nd chunk of the same 1 600-chunk
// structure, which tells the cost of the number let go from the size of the scene.
void BM_ReleaseChunksScaling(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Release small;
    Release large;
    for (auto _ : state) {
        small = kind == 2 ? medianRelease(100, 15, 16) : medianRelease(100, 15, 1, kind == 0);
        large = kind == 2 ? medianRelease(800, 15, 2) : medianRelease(800, 15, 1, kind == 0);
        state.SetIterationTime(large.seconds);
    }
    state.counters["ms_100"] = small.seconds * 1e3;
    state.counters["ms_800"] = large.seconds * 1e3;
    state.counters["pairs_100"] = small.pairsMade;
    state.counters["pairs_800"] = large.pairsMade;
    state.counters["ratio_800_over_8x100"] = large.seconds / (8.0 * small.seconds);
    if (small.pairsMade > 0 && large.pairsMade > 0)
        state.counters["ratio_per_pair"] =
            (large.seconds / large.pairsMade) / (small.seconds / small.pairsMade);
    state.SetLabel(kind == 0 ? "layers apart" : kind == 1 ? "layers stacked" : "from one 1600-chunk structure");
}
BENCHMARK(BM_ReleaseChunksScaling)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
