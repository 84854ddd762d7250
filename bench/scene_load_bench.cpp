// Loading a large scene from JSON text against parsing the same text with nlohmann alone.
// 10 000 objects (100 groups of 100) with 3 components each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneLoader.h"

namespace dig {

class BenchMover : public Component {
public:
    float speed = 0.0f;
    glm::vec3 axis{0.0f};
    bool loop = false;
};
class BenchLabel : public Component {
public:
    std::string text;
    int priority = 0;
};
class BenchLink : public Component {
public:
    Ref<GameObject> target;
    float weight = 0.0f;
};

DIG_REGISTER_TYPE(BenchMover, t) {
    t.field("speed", &BenchMover::speed);
    t.field("axis", &BenchMover::axis);
    t.field("loop", &BenchMover::loop);
}
DIG_REGISTER_TYPE(BenchLabel, t) {
    t.field("text", &BenchLabel::text);
    t.field("priority", &BenchLabel::priority);
}
DIG_REGISTER_TYPE(BenchLink, t) {
    t.field("target", &BenchLink::target);
    t.field("weight", &BenchLink::weight);
}

namespace {

constexpr int groups = 100;
constexpr int perGroup = 100; // the group root and its children
constexpr int objects = groups * perGroup;

std::string object(const std::string& name, int i, const std::string& linkTarget, const std::string& children) {
    const std::string n = std::to_string(i);
    return R"({"name": ")" + name + R"(", "tag": "Untagged", "position": [)" + n + R"(.5, 0.25, -)" + n +
           R"(], "rotation": [0, )" + std::to_string(i % 360) + R"(, 0], "scale": [1, 1, 1], "components": [)" +
           R"({"type": "BenchMover", "speed": )" + n + R"(.125, "axis": [0, 1, 0], "loop": true},)" +
           R"({"type": "BenchLabel", "text": "label )" + n + R"(", "priority": )" + n + "}," +
           R"({"type": "BenchLink", "target": ")" + linkTarget + R"(", "weight": 0.5}])" + children + "}";
}

std::string sceneText() {
    std::string text = R"({"name": "Bench", "objects": [)";
    int i = 0;
    for (int g = 0; g < groups; ++g) {
        const std::string group = "Group" + std::to_string(g);
        std::string children = R"(, "children": [)";
        for (int c = 1; c < perGroup; ++c) {
            if (c > 1) children += ",";
            children += object("Item" + std::to_string(c), ++i, group, "");
        }
        children += "]";
        if (g > 0) text += ",";
        text += object(group, ++i, group + "/Item1", children);
    }
    return text + "]}";
}

const std::string& text() {
    static const std::string t = sceneText();
    return t;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

// Times what loading costs the game: the strict parse, the build and letting go of the parsed tree (a big
// tree is freed on a thread of its own). The bare parse is timed alongside for the ratio, and so is freeing
// its tree where it is dropped, which is what the load paid before.
// Arg 1 frees the tree where it is dropped, as every load did before, for the comparison.
void LoadScene(benchmark::State& state) {
    const bool freeHere = state.range(0) != 0;
    Runtime runtime;
    double parse = 0.0;
    double bareFree = 0.0;
    double load = 0.0;
    double build = 0.0;
    double release = 0.0;
    for (auto _ : state) {
        // Both parses start just after a tree of the same size was freed, so that they meet the same heap.
        nlohmann::json warm = nlohmann::json::parse(text());
        warm = nullptr;
        const auto p0 = std::chrono::steady_clock::now();
        nlohmann::json bare = nlohmann::json::parse(text());
        benchmark::DoNotOptimize(bare);
        parse += secondsSince(p0);
        const auto f0 = std::chrono::steady_clock::now();
        bare = nullptr;
        bareFree += secondsSince(f0);

        Scene& scene = runtime.replaceActiveScene("Bench", 0);
        const auto l0 = std::chrono::steady_clock::now();
        auto file = parseSceneText(text(), "bench.json");
        const auto b0 = std::chrono::steady_clock::now();
        buildScene(*file, scene);
        if (freeHere) file->textBytes = 0;
        const auto r0 = std::chrono::steady_clock::now();
        file.reset();
        const double took = secondsSince(l0);
        build += std::chrono::duration<double>(r0 - b0).count();
        release += secondsSince(r0);
        load += took;
        state.SetIterationTime(took);
        if (scene.objectCount() != static_cast<size_t>(objects)) state.SkipWithError("wrong object count");
        // Untimed: the tree's own thread finishes before the next round, even when pinned to one core.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse / n * 1e3;
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["build_ms"] = build / n * 1e3;     // the part of the load after parsing
    state.counters["release_ms"] = release / n * 1e3; // letting go of the parsed tree
    state.counters["bare_free_ms"] = bareFree / n * 1e3;
    state.counters["load_over_parse"] = load / parse;
    state.counters["us_per_object"] = load / n / objects * 1e6;
    state.SetLabel(freeHere ? "tree freed where dropped" : "tree freed aside");
}
BENCHMARK(LoadScene)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
