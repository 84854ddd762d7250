// Costs of the key-value store: a save (eight keys, one durable transaction) and a read from memory.
// The file goes in $TMPDIR (else /tmp); point it at the disk whose fsync you want to measure.
#include "flow/Preferences.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 8> kKeys = {
    "level", "levelUnlock", "score", "rateUs", "swordSelected", "sword1Unlock", "sword2Unlock", "control"};

struct BenchFile {
    fs::path dir = fs::temp_directory_path() / ("store-bench-" + std::to_string(getpid()));
    fs::path file = dir / "prefs.sqlite";
    ~BenchFile() { fs::remove_all(dir); }
};

// The record's eight keys and the three keys screens use directly.
void fillLikeAPlayedGame(dig::KeyValueStore& store) {
    for (std::string_view key : kKeys)
        store.setInt(key, 3);
    for (std::string_view key : {"Tutorial", "agreed", "ImageName"})
        store.setInt(key, 1);
    store.flush();
}

void BM_FlushEightKeys(benchmark::State& state) {
    BenchFile where;
    dig::Log log;
    dig::KeyValueStore store(where.file, log);
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        for (std::string_view key : kKeys)
            store.setInt(key, generation);
        store.flush();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("per flush of 8 keys");
}
BENCHMARK(BM_FlushEightKeys)->Unit(benchmark::kMicrosecond);

void BM_GetIntFromMemory(benchmark::State& state) {
    BenchFile where;
    dig::Log log;
    dig::KeyValueStore store(where.file, log);
    fillLikeAPlayedGame(store);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(kKeys[i++ & 7], 0));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("per getInt");
}
BENCHMARK(BM_GetIntFromMemory)->Unit(benchmark::kNanosecond);

// The progress record is rebuilt on every use, sometimes ten times in one call.
void BM_PreferencesInstance(benchmark::State& state) {
    BenchFile where;
    dig::Log log;
    dig::KeyValueStore store(where.file, log);
    fillLikeAPlayedGame(store);
    dig::KeyValueStore::setActive(&store);
    for (auto _ : state)
        benchmark::DoNotOptimize(dig::Preferences::Instance()->Level());
    dig::KeyValueStore::setActive(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("per Instance()");
}
BENCHMARK(BM_PreferencesInstance)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
