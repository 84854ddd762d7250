// A monkey plays every level root of the shipped game with seeded random touches, axis pushes and button
// presses. Nothing may crash, no pose may turn NaN or infinite, memory must stay flat and the log must hold
// no error lines. The CI run plays a few seconds per level; scripts/soak sets DIGSITE_SOAK_SECONDS=600.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr double kShortSeconds = 30.0;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kHighestLevel = 13;
constexpr const char* kBriefingClose = "Canvas/MissionPanel/Card/CloseButton";
#if defined(__SANITIZE_ADDRESS__)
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
    // The monkey's own presses on buttons that went away are not the game's faults.
    if (line.starts_with("input: ")) return false;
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

class Monkey {
public:
    Monkey(test::TestRuntime& t, unsigned seed) : t_(t), random_(seed) {}

    // One random thing a child might do now; events reach the game through the input script service.
    void act() {
        const double at = t_.time().time() + kFrame;
        nlohmann::json events = nlohmann::json::array();
        const int choice = std::uniform_int_distribution<int>(0, 9)(random_);
        if (choice < 4) {
            const auto names = axisNames();
            if (!names.empty()) {
                const float value = std::array<float, 5>{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}[pick(5)];
                events.push_back({{"at", at}, {"axis", names[pick(names.size())]}, {"value", value}});
            }
        } else if (choice < 7) {
            const auto buttons = pressable();
            if (!buttons.empty()) {
                const std::string path = buttons[pick(buttons.size())];
                recent_.push_back(path);
                if (recent_.size() > 3) recent_.erase(recent_.begin());
                if (pick(3) == 0)
                    events.push_back({{"at", at}, {"hold", path}, {"for", 0.1 + 0.2 * pick(10)}});
                else
                    events.push_back({{"at", at}, {"press", path}});
            }
        } else {
            // A touch somewhere on the screen, dragged a little and let go.
            std::uniform_real_distribution<float> x(0.0f, Canvas::kReferenceWidth), y(0.0f, 720.0f);
            const float x0 = x(random_), y0 = y(random_);
            const int id = 1 + pick(2);
            events.push_back({{"at", at}, {"pointer", "down"}, {"x", x0}, {"y", y0}, {"id", id}});
            events.push_back(
                {{"at", at + 0.1}, {"pointer", "move"}, {"x", x0 + 40.0f}, {"y", y0 - 30.0f}, {"id", id}});
            events.push_back(
                {{"at", at + 0.3}, {"pointer", "up"}, {"x", x0 + 60.0f}, {"y", y0 - 40.0f}, {"id", id}});
        }
        if (!events.empty()) t_.runtime().service<InputScript>().loadJson({{"events", events}}, "monkey");
    }

    /// The level was left: the buttons pressed last lead out of it, so they are not pressed again.
    void left() {
        leaving_.insert(recent_.begin(), recent_.end());
        recent_.clear();
    }

private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    // Axis names the on-screen controls of the scene write.
    std::vector<std::string> axisNames() const {
        std::set<std::string> names;
        for (Component* c : t_.runtime().allComponents()) {
            c->typeInfo().forEachField([&](const FieldInfo& f) {
                if (f.kind != "string" || !(f.name == "axis" || f.name.ends_with("Axis"))) return;
                const auto v = f.write(*c);
                if (v.is_string() && !v.get<std::string>().empty()) names.insert(v.get<std::string>());
            });
        }
        return {names.begin(), names.end()};
    }

    std::vector<std::string> pressable() const {
        std::vector<std::string> out;
        for (Component* c : t_.runtime().allComponents()) {
            const std::string& type = c->typeInfo().name;
            if ((type == "Button" || type == "HoldButton") && c->activeAndEnabled() &&
                !leaving_.contains(c->object().path()))
                out.push_back(c->object().path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TestRuntime& t_;
    std::mt19937 random_;
    std::vector<std::string> recent_;
    std::set<std::string> leaving_;
};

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

    Monkey monkey(t, 7u * static_cast<unsigned>(level) + 1000u * soakSeed());
    const double seconds = soakSeconds();
    long settled = 0, highest = 0;
    // How far the machines went: a monkey that never moves one soaks nothing.
    std::map<std::string, glm::vec3> startOf;
    float farthest = 0.0f;
    int reentries = 0;
    for (int frame = 0; t.time().time() < seconds; ++frame) {
        // A press may leave the level (home, next, replay); the monkey goes back into it.
        if (scenes.activeName() != "Gameplay" && frame % 30 == 29) {
            monkey.left();
            rt.store().setInt("level", level);
            scenes.switchNow(gameplay);
            ++reentries;
        }
        // The briefing card waits for its close button; a child taps it and plays.
        if (frame % 30 == 15) {
            GameObject* close = rt.activeScene().findPath(kBriefingClose);
            if (close && close->activeInHierarchy())
                rt.service<InputScript>().loadJson(
                    {{"events", {{{"at", t.time().time() + kFrame}, {"press", kBriefingClose}}}}}, "monkey");
        }
        if (frame % 6 == 0) monkey.act();
        rt.frame(kFrame);
        if (frame % 30 == 0) {
            for (const Transform* root : rt.activeScene().rootTransforms()) {
                const std::string bad = badPose(*root);
                ASSERT_TRUE(bad.empty()) << "level " << level << ": " << bad
                                         << " has a pose that is not finite at " << t.time().time() << " s";
            }
        }
        if (frame % 30 == 0) {
            for (Component* c : rt.allComponents()) {
                if (c->typeInfo().name != "VehicleController" || !c->activeAndEnabled()) continue;
                const glm::vec3 p = c->object().transform().position();
                const auto [it, fresh] = startOf.emplace(c->object().path(), p);
                if (!fresh) farthest = std::max(farthest, glm::length(p - it->second));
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
    std::string errors;
    for (const std::string& line : t.log().captured())
        if (isErrorLine(line)) errors += "  " + line + "\n";
    EXPECT_TRUE(errors.empty()) << "level " << level << " logged errors:\n" << errors;
    RecordProperty("reentries", reentries);
    if (std::getenv("DIGSITE_SOAK_LOG"))
        for (const std::string& line : t.log().captured())
            std::printf("%s\n", line.c_str());
    std::printf("level %d: %.0f s of game time, %d re-entries, a machine went %.1f m at most\n", level,
                t.time().time(), reentries, static_cast<double>(farthest));
}

INSTANTIATE_TEST_SUITE_P(Soak, MonkeyPlays, ::testing::Range(1, kHighestLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
} // namespace dig
