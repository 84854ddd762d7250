// Costs of the runtime's frame loop: component callbacks and routine resumption.
#include <benchmark/benchmark.h>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

class Busy : public Component {
public:
    int frames = 0;
    int steps = 0;
    void frame() override { ++frames; }
    void physicsStep() override { ++steps; }
};
DIG_REGISTER_TYPE(Busy, t) {}

class Waiter : public Component {
public:
    Routine loop() {
        for (;;) co_await nextFrame();
    }
};
DIG_REGISTER_TYPE(Waiter, t) {}

namespace {

void perItem(benchmark::State& state, double items) {
    // Seconds per item, printed with an SI prefix (n = nanoseconds).
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame of 2 000 objects with a frame and a physics-step callback each, one physics step per frame.
void BM_FrameOf2000Objects(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 2000; ++i) rt.activeScene().createObject("o" + std::to_string(i)).addComponent<Busy>();
    rt.frame(0.02f);
    for (auto _ : state) rt.frame(0.02f);
    perItem(state, 2000);
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

// An empty frame, to subtract from the routine figure.
void BM_EmptyFrame(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state) rt.frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A frame in which 10 000 routines are each resumed once.
void BM_FrameResuming10000Routines(benchmark::State& state) {
    Runtime rt;
    auto& w = rt.activeScene().createObject("w").addComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w.startRoutine(w.loop());
    rt.frame(1.0f / 60.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    perItem(state, 10000);
}
BENCHMARK(BM_FrameResuming10000Routines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
