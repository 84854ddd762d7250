// A monkey plays every level root of the shipped game like a child bashing the controls (Monkey.h): seeded
// random pushes on the sticks, holds, taps, drags, swipes, keys and axes. Nothing may crash, no pose may
// turn NaN or infinite, memory must stay flat and the log must hold no error lines. The CI run plays 30 s
// per level; scripts/soak sets DIGSITE_SOAK_SECONDS=600.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunSetup.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyboardMap.h"
#include "platform/store/KeyValueStore.h"
#include "soak/Monkey.h"
#include "soak/PlayMeter.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr double kShortSeconds = 30.0;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kHighestLevel = 13;
#if defined(__has_feature)
#if __has_feature(address_sanitizer) // clang says so only this way
#define DIGSITE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(DIGSITE_ADDRESS_SANITIZER)
// The address sanitizer holds freed memory back on purpose, so the resident size says nothing there.
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

double soakSeconds() {
    const char* s = std::getenv("DIGSITE_SOAK_SECONDS");
    const double v = s ? std::atof(s) : 0.0;
    return v > 0.0 ? v : kShortSeconds;
}

// DIGSITE_SOAK_SEED plays other random games than the CI's.
unsigned soakSeed() {
    const char* s = std::getenv("DIGSITE_SOAK_SEED");
    return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 0u;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Number of level roots the gameplay scene's activator holds.
int levelRoots() {
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/Gameplay.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    int found = 0;
    const auto visit = [&](const auto& self, const nlohmann::json& v) -> void {
        if (v.is_object()) {
            if (v.value("type", "") == "LevelManager" && v.contains("Levels") && v["Levels"].is_array())
                found = std::max(found, static_cast<int>(v["Levels"].size()));
            for (const auto& x : v)
                self(self, x);
        } else if (v.is_array()) {
            for (const auto& x : v)
                self(self, x);
        }
    };
    visit(visit, j);
    return found;
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The first object whose world pose is not finite, or "".
std::string badPose(const Transform& t) {
    if (!finite(t.position()) || !finite(t.rotation()) || !finite(t.lossyScale())) return t.object().path();
    for (const Transform* c : t.children())
        if (auto p = badPose(*c); !p.empty()) return p;
    return "";
}

bool isErrorLine(const std::string& line) {
    static const char* const words[] = {"error",    "Error",     "ERROR", "failed", "cannot", "unreadable",
                                        "unusable", "exception", "nan",   "NaN",    "inf"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) {
        const auto at = line.find(w);
        if (at == std::string::npos) return false;
        // Whole words only: "information" holds "inf".
        const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        const size_t end = at + std::char_traits<char>::length(w);
        return (at == 0 || !wordChar(line[at - 1])) && (end >= line.size() || !wordChar(line[end]));
    });
}

class MonkeyPlays : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyPlays, ALevelWithoutCrashNaNGrowthOrErrors) {
    const int level = GetParam();
    if (level > levelRoots()) GTEST_SKIP() << "the gameplay scene has no root for level " << level;
    RuntimeConfig config = test::TestRuntime::defaults();
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    config.seed = 1000u + static_cast<unsigned>(level);
    test::TestRuntime t(config);
    Runtime& rt = t.runtime();
    SceneManager& scenes = rt.scenes();
    scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    for (const auto& [key, value] : {std::pair<const char*, int>{"agreed", 1},
                                     {"Tutorial", 1},
                                     {"level", level},
                                     {"levelUnlock", level}})
        rt.store().setInt(key, value);
    const int gameplay = scenes.indexOf("Gameplay");
    ASSERT_GE(gameplay, 0);
    scenes.switchNow(gameplay);

    // Keys drive the named axes as in the app.
    rt.service<KeyboardMap>();
    test::Monkey monkey(rt, 7u * static_cast<unsigned>(level) + 1000u * soakSeed());
    test::PlayMeter meter(rt);
    const double seconds = soakSeconds();
    long settled = 0, highest = 0;
    int reentries = 0;
    bool playing = false;
    for (int frame = 0; t.time().time() < seconds; ++frame) {
        const double now = t.time().time();
        if (scenes.activeName() != "Gameplay") {
            // A tap left the level (home, next, replay): the monkey goes back into it a second later.
            if (playing) monkey.left(now);
            playing = false;
            if (frame % 30 == 29) {
                rt.store().setInt("level", level);
                scenes.switchNow(gameplay);
                ++reentries;
            }
        } else {
            playing = true;
            if (std::getenv("DIGSITE_SOAK_CONTROLS") && frame % 150 == 0) {
                std::printf("at %.1f s:", now);
                for (const auto& p : monkey.reachableNow())
                    std::printf(" %s", p.c_str());
                std::printf("\n");
            }
            monkey.play(now, kFrame);
        }
        rt.frame(kFrame);
        meter.sample(kFrame);
        if (frame % 30 == 0) {
            for (const Transform* root : rt.activeScene().rootTransforms()) {
                const std::string bad = badPose(*root);
                ASSERT_TRUE(bad.empty()) << "level " << level << ": " << bad
                                         << " has a pose that is not finite at " << t.time().time() << " s";
            }
        }
        // Memory after the first tenth of the run (scene loaded, caches filled) is the base line.
        if (settled == 0 && t.time().time() >= seconds * 0.1) settled = residentKiB();
        highest = std::max(highest, residentKiB());
    }
    // Flat: the rest of the run may add a little (pools growing to their size), never keep climbing.
    const long allowance = std::max(48L * 1024, settled / 4);
    if (kMemoryMeasured) {
        EXPECT_LE(highest - settled, allowance)
            << "level " << level << ": memory grew from " << settled << " KiB to " << highest << " KiB";
    }
    // A level whose machine controls a child never gets a finger on (a panel that does not go away, a
    // control under another) is stuck; it also means the soak played nothing of it.
    EXPECT_GT(meter.machineControlsUsed(), 0)
        << "level " << level << ": no stick or hold button took a finger in " << t.time().time() << " s";
    std::string errors;
    for (const std::string& line : t.log().captured())
        if (isErrorLine(line)) errors += "  " + line + "\n";
    EXPECT_TRUE(errors.empty()) << "level " << level << " logged errors:\n" << errors;
    RecordProperty("reentries", reentries);
    if (std::getenv("DIGSITE_SOAK_LOG"))
        for (const std::string& line : t.log().captured())
            std::printf("%s\n", line.c_str());
    std::printf(
        "level %d: %.0f s of game time, %d re-entries; the driven machines went %.1f m (at most %.1f m "
        "from their start), %d controls used (%d sticks and hold buttons), %d axes pushed for %.1f s in "
        "all\n",
        level, t.time().time(), reentries, meter.travel(), meter.farthest(), meter.controlsUsed(),
        meter.machineControlsUsed(), meter.axesMoved(), meter.axisSeconds());
    if (std::getenv("DIGSITE_SOAK_LOG"))
        for (const auto& c : meter.controls())
            std::printf("  used %s\n", c.c_str());
    if (std::getenv("DIGSITE_SOAK_LOG")) {
        const auto& g = monkey.gestures();
        std::printf("  gestures: %d sticks, %d holds, %d job taps, %d taps, %d drags, %d swipes; leaving:",
                    g[0], g[1], g[2], g[3], g[4], g[5]);
        for (const auto& p : monkey.leaving())
            std::printf(" %s", p.c_str());
        std::printf("\n");
    }
}

// The picture puzzle that a level shows once its job is done, played on its own: the monkey drags the
// pieces about, onto their zones and elsewhere.
TEST(SoakPuzzle, PiecesDraggedAboutWithoutCrashNaNOrErrors) {
    RuntimeConfig config = test::TestRuntime::defaults();
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    test::TestRuntime t(config);
    Runtime& rt = t.runtime();
    rt.scenes().loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    const int puzzle = addSceneFile(rt.scenes(), DIGSITE_SOURCE_ASSETS, "test/puzzle");
    ASSERT_GE(puzzle, 0);
    rt.scenes().switchNow(puzzle);
    const std::string scene = rt.scenes().activeName();
    test::Monkey monkey(rt, 11u + 1000u * soakSeed());
    const double seconds = soakSeconds();
    for (int frame = 0; t.time().time() < seconds; ++frame) {
        const double now = t.time().time();
        if (rt.scenes().activeName() != scene) {
            monkey.left(now);
            rt.scenes().switchNow(puzzle);
        }
        monkey.play(now, kFrame);
        rt.frame(kFrame);
        if (frame % 30 == 0)
            for (const Transform* root : rt.activeScene().rootTransforms()) {
                const std::string bad = badPose(*root);
                ASSERT_TRUE(bad.empty()) << bad << " has a pose that is not finite at " << now << " s";
            }
    }
    EXPECT_GT(monkey.gestures()[4], 0) << "no piece was ever dragged";
    std::string errors;
    for (const std::string& line : t.log().captured())
        if (isErrorLine(line)) errors += "  " + line + "\n";
    EXPECT_TRUE(errors.empty()) << "the puzzle logged errors:\n" << errors;
    if (std::getenv("DIGSITE_SOAK_LOG"))
        for (const std::string& line : t.log().captured())
            std::printf("%s\n", line.c_str());
    const auto& g = monkey.gestures();
    std::printf("puzzle: %.0f s of game time, %d drags, %d taps, %d swipes\n", t.time().time(), g[4],
                g[2] + g[3], g[5]);
}

INSTANTIATE_TEST_SUITE_P(Soak, MonkeyPlays, ::testing::Range(1, kHighestLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
} // namespace dig
