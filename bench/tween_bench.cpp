// Cost of one frame of 10 000 running tweens, against a bare loop that eases the same values into a plain
// array (the floor for this work), measured side by side in the same run. Also counts heap allocations
// made during updates, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

// Counting replacements of the global allocation functions (malloc and free pair up behind them).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int tweenCount = 10000;
constexpr float frameSeconds = 1.0f / 60.0f;
constexpr float longSeconds = 1.0e6f; // nothing ends while we measure

std::string nameOf(int i) {
    std::string name = "o";
    name += std::to_string(i);
    return name;
}

// 10 000 root objects, each moving towards its own point.
struct MovingScene {
    dig::RuntimeConfig config;
    dig::Runtime runtime{config};
    std::vector<dig::GameObject*> objects;

    MovingScene() {
        objects.reserve(tweenCount);
        for (int i = 0; i < tweenCount; ++i) {
            dig::GameObject& o = runtime.activeScene().createObject(nameOf(i));
            const float f = static_cast<float>(i);
            runtime.tweens().move(o, {f, f * 0.5f, -f}, longSeconds);
            objects.push_back(&o);
        }
        runtime.tweens().advance(0.0f, 0.0f); // start values taken
    }
};

// The same sums without the engine: elapsed time, easing, interpolation, write.
struct BareValues {
    std::vector<glm::vec3> from, to, out;
    std::vector<double> clock;
    std::vector<float> duration;
    BareValues() : from(tweenCount), to(tweenCount), out(tweenCount), clock(tweenCount, 0.0), duration(tweenCount, longSeconds) {
        for (int i = 0; i < tweenCount; ++i) {
            const float f = static_cast<float>(i);
            to[i] = {f, f * 0.5f, -f};
        }
    }
    void step(float dt) {
        for (int i = 0; i < tweenCount; ++i) {
            clock[i] += dt;
            const float p = static_cast<float>(clock[i] / duration[i]);
            const float e = dig::eased(dig::defaultEase, p);
            out[i] = from[i] + (to[i] - from[i]) * e;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};

// The same sums written by hand over the same objects, as a component would do each frame without tweens.
struct HandMoves {
    std::vector<dig::Transform*> transforms;
    BareValues values;
    explicit HandMoves(const std::vector<dig::GameObject*>& objects) {
        for (dig::GameObject* o : objects) transforms.push_back(&o->transform());
    }
    void step(float dt) {
        for (int i = 0; i < tweenCount; ++i) {
            values.clock[i] += dt;
            const float p = static_cast<float>(values.clock[i] / values.duration[i]);
            const float e = dig::eased(dig::defaultEase, p);
            transforms[i]->setPosition(values.from[i] + (values.to[i] - values.from[i]) * e);
        }
    }
};

void BM_AdvanceTenThousandMoves(benchmark::State& state) {
    MovingScene scene;
    const long before = allocations.load();
    for (auto _ : state) scene.runtime.tweens().advance(frameSeconds, frameSeconds);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_AdvanceTenThousandMoves)->Unit(benchmark::kMicrosecond);

void BM_BareLoopTenThousand(benchmark::State& state) {
    BareValues bare;
    for (auto _ : state) bare.step(frameSeconds);
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_BareLoopTenThousand)->Unit(benchmark::kMicrosecond);

// Both in the same iterations, so the ratio is not skewed by clock changes between benchmarks.
// "hand": the loop writes the same objects' positions; "array": it writes a plain array (no objects at all).
void BM_EngineOverBareLoop(benchmark::State& state) {
    MovingScene scene;
    MovingScene handScene;
    HandMoves hand(handScene.objects);
    BareValues bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, byHand{}, array{};
    for (auto _ : state) {
        const auto a = Clock::now();
        scene.runtime.tweens().advance(frameSeconds, frameSeconds);
        const auto b = Clock::now();
        hand.step(frameSeconds);
        const auto c = Clock::now();
        bare.step(frameSeconds);
        const auto d = Clock::now();
        engine += b - a;
        byHand += c - b;
        array += d - c;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration t) { return std::chrono::duration<double, std::micro>(t).count() / n; };
    state.counters["engine_us"] = us(engine);
    state.counters["hand_us"] = us(byHand);
    state.counters["array_us"] = us(array);
    state.counters["ns_per_tween"] = us(engine) * 1000.0 / tweenCount;
    state.counters["ratio_hand"] = us(engine) / us(byHand);
    state.counters["ratio_array"] = us(engine) / us(array);
}
BENCHMARK(BM_EngineOverBareLoop)->Unit(benchmark::kMicrosecond);

// A frame of the kinds the game mixes: local rotations, one-axis moves, scales, fades and fills.
void BM_AdvanceTenThousandMixed(benchmark::State& state) {
    dig::RuntimeConfig config;
    dig::Runtime runtime{config};
    for (int i = 0; i < tweenCount; ++i) {
        dig::GameObject& o = runtime.activeScene().createObject(nameOf(i));
        const float f = static_cast<float>(i % 360);
        switch (i % 5) {
        case 0: runtime.tweens().rotateLocal(o, glm::vec3(f, 0, 0), longSeconds); break;
        case 1: runtime.tweens().moveLocalAxis(o, dig::Axis::Y, f, longSeconds); break;
        case 2: runtime.tweens().scale(o, 2.0f, longSeconds); break;
        case 3: runtime.tweens().fade(o.addComponent<dig::Image>(), 0.0f, longSeconds); break;
        default: runtime.tweens().fill(o.addComponent<dig::Image>(), 0.0f, longSeconds).ease(dig::Ease::Linear); break;
        }
    }
    runtime.tweens().advance(0.0f, 0.0f);
    const long before = allocations.load();
    for (auto _ : state) runtime.tweens().advance(frameSeconds, frameSeconds);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_AdvanceTenThousandMixed)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
