#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/FlowScenes.h"
#include "flow/JobPicture.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dig {
namespace {

using test::TestRuntime;
using Json = nlohmann::json;

// Each level's machines in the order the child uses them (a machine used twice is shown twice).
const std::map<int, std::string> kJobs = {
    {1, "dumpTruck mobileCrane dumpTruck excavator"},
    {2, "dumpTruck"},
    {3, "mobileCrane"},
    {4, "frontLoader"},
    {5, "grappleExcavator mixerTruck"},
    {6, "bulldozer dumpTruck"},
    {7, "grappleExcavator mixerTruck concretePump"},
    {8, "trailerTruck mobileCrane"},
    {9, "bulldozer mixerTruck concretePump"},
    {10, "excavator"},
    {11, "frontLoader"},
    {12, "towerCrane"},
    {13, "towerCrane"},
};

// The prefabs a machine's picture stands for.
const std::map<std::string, std::vector<std::string>> kMachinePrefabs = {
    {"dumpTruck", {"prefabs/hauling/dump_truck.json", "prefabs/earthworks/site_truck.json"}},
    {"mobileCrane", {"prefabs/lifting/mobile_crane.json"}},
    {"excavator", {"prefabs/excavator.json"}},
    {"grappleExcavator", {"prefabs/lifting/grapple_excavator.json"}},
    {"frontLoader", {"prefabs/front_loader.json"}},
    {"bulldozer", {"prefabs/bulldozer.json"}},
    {"mixerTruck", {"prefabs/lifting/concrete_mixer.json"}},
    {"concretePump", {"prefabs/lifting/concrete_pump.json"}},
    {"trailerTruck", {"prefabs/lifting/trailer_truck.json"}},
    {"towerCrane", {"prefabs/lifting/tower_crane.json"}},
};

Json readAsset(const std::string& relative) {
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/" + relative);
    return Json::parse(in);
}

// Every prefab instanced in a level file, through the level's own nested files.
void collectPrefabs(const Json& o, std::set<std::string>& out) {
    if (o.is_object()) {
        if (auto p = o.find("prefab"); p != o.end() && p->is_string()) {
            const std::string path = p->get<std::string>();
            if (out.insert(path).second && path.rfind("prefabs/levels/", 0) == 0) collectPrefabs(readAsset(path), out);
        }
        for (const auto& [key, v] : o.items()) collectPrefabs(v, out);
    } else if (o.is_array()) {
        for (const auto& v : o) collectPrefabs(v, out);
    }
}

std::vector<std::string> distinctInOrder(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

struct Shipped {
    TestRuntime t{TestRuntime::shippedAssets()};
    explicit Shipped(const char* name, int level = 1) {
        SceneManager& scenes = t.runtime().scenes();
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(level, 13);
        scenes.switchNow(scenes.indexOf(name));
        t.frames(1);
    }
    template <class T> std::vector<T*> all() {
        std::vector<T*> out;
        for (GameObject* root : t.scene().rootObjects())
            for (T* c : root->getComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
};

// Each machine a level's picture shows is a machine standing in that level's files.
TEST(LevelPictures, EveryPicturedMachineIsInItsLevel) {
    for (const auto& [level, job] : kJobs) {
        std::set<std::string> prefabs;
        collectPrefabs(readAsset("prefabs/levels/level" + std::to_string(level) + ".json"), prefabs);
        for (const std::string& machine : JobPicture::machinesOf(job)) {
            ASSERT_TRUE(kMachinePrefabs.count(machine)) << machine;
            const auto& made = kMachinePrefabs.at(machine);
            EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const std::string& p) { return prefabs.count(p); }))
                << "level " << level << " shows a " << machine << " it does not have";
        }
    }
}

// The briefing and the loading screen tell every level's job with its machines in the order they work.
TEST(LevelPictures, BriefingAndLoadingScreenShowEachJobInOrder) {
    for (const char* scene : {"Gameplay", "LoadingScene"}) {
        Shipped s(scene);
        const auto rows = s.all<JobPicture>();
        ASSERT_FALSE(rows.empty()) << scene;
        for (const JobPicture* row : rows) {
            if (row->object().name() != "Job") continue; // the pictures beside the progress bars
            for (const auto& [level, job] : kJobs) {
                ASSERT_GE(row->jobs.size(), static_cast<size_t>(level)) << scene;
                EXPECT_EQ(JobPicture::machinesOf(row->jobs[static_cast<size_t>(level - 1)]), JobPicture::machinesOf(job))
                    << scene << " " << row->object().path() << ", level " << level;
                EXPECT_GE(row->machines.size(), JobPicture::machinesOf(job).size()) << "room for every picture";
            }
        }
    }
}

// A card in the level selection shows its level's machines, each once, left to right in the order they
// work; the tower-crane cards draw their crane from its parts.
TEST(LevelPictures, EachCardShowsItsMachinesInOrder) {
    Shipped s("MainMenu");
    for (const auto& [level, job] : kJobs) {
        GameObject* picture = s.t.scene().findPath("Canvas/LevelPanel/Row/Level" + std::to_string(level) + "/Picture");
        ASSERT_NE(picture, nullptr) << level;
        std::vector<std::pair<float, std::string>> shown;
        for (const Image* image : picture->getComponentsInChildren<Image>(true))
            if (kMachinePrefabs.count(image->sprite))
                shown.emplace_back(image->object().getComponent<RectTransform>()->anchoredPosition.x, image->sprite);
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> names;
        for (const auto& [x, name] : shown) names.push_back(name);
        const std::vector<std::string> expected = distinctInOrder(JobPicture::machinesOf(job));
        if (names.empty() && expected == std::vector<std::string>{"towerCrane"}) {
            EXPECT_NE(picture->transform().find("Mast"), nullptr) << level;
            EXPECT_NE(picture->transform().find("Jib"), nullptr) << level;
            continue;
        }
        EXPECT_EQ(names, expected) << "card " << level;
    }
}

// Every picture of a machine in the menu's cards and the bonus cards wears the paint the briefing and the
// bars give it (and those follow the machine on the site): a blue truck on the road is a blue truck on its card.
TEST(LevelPictures, CardsPaintEachMachineAsTheBriefingDoes) {
    int checked = 0;
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& o, const std::string& path) {
        const std::string here = path + "/" + o.value("name", std::string("?"));
        for (const Json& c : o.value("components", Json::array())) {
            if (c.value("type", "") != "Image" || !kMachinePrefabs.count(c.value("sprite", ""))) continue;
            const glm::vec4 want = JobPicture::colourOf(c["sprite"].get<std::string>());
            const Json colour = c.value("color", Json::array({1, 1, 1, 1}));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(colour[static_cast<size_t>(i)].get<float>(), want[i], 1e-4f) << here << " channel " << i;
            ++checked;
        }
        for (const Json& child : o.value("children", Json::array())) walk(child, here);
    };
    for (const char* scene : {"scenes/MainMenu.json", "scenes/Gameplay.json"}) {
        const Json doc = readAsset(scene);
        for (const Json& root : doc.contains("objects") ? doc["objects"] : doc["roots"])
            if (root.value("name", "") == "Canvas")
                for (const Json& child : root.value("children", Json::array()))
                    if (child.value("name", "") == "LevelPanel" || child.value("name", "") == "MoreLevelsPanel")
                        walk(child, "Canvas");
    }
    EXPECT_GT(checked, 13) << "the cards' pictures were not found";
}

// The machines pictured beside a bar, left to right; empty for a bar that is not on screen.
std::vector<std::string> barMachines(Shipped& s, const std::string& bar) {
    std::vector<std::string> out;
    GameObject* o = s.t.scene().findPath(bar);
    if (!o || !o->activeInHierarchy()) return out;
    GameObject* row = s.t.scene().findPath(bar + "/Machines");
    if (!row) return out;
    for (const auto& slot : row->getComponent<JobPicture>()->machines)
        if (slot && slot->object().activeInHierarchy()) out.push_back(slot->sprite);
    return out;
}

// True when `shown` is `job` with some machines left out, the rest in the job's order.
bool inJobOrder(const std::vector<std::string>& shown, const std::vector<std::string>& job) {
    size_t at = 0;
    for (const std::string& machine : shown) {
        while (at < job.size() && job[at] != machine) ++at;
        if (at == job.size()) return false;
        ++at;
    }
    return true;
}

// Every bar a level shows has the machines that fill it beside it: some of the level's machines, in the
// order they work. A bar with no picture leaves a child wondering what it counts.
TEST(LevelPictures, EveryBarOnScreenShowsMachinesOfItsJobInOrder) {
    for (const auto& [level, job] : kJobs) {
        Shipped s("Gameplay", level);
        s.t.frames(2);
        for (const char* bar : {"Canvas/GamePlay/Progress", "Canvas/GamePlay/TaskBar"}) {
            GameObject* o = s.t.scene().findPath(bar);
            ASSERT_NE(o, nullptr) << bar;
            if (!o->activeInHierarchy()) continue;
            const auto shown = barMachines(s, bar);
            EXPECT_FALSE(shown.empty()) << "level " << level << ": " << bar << " has no machine beside it";
            EXPECT_TRUE(inJobOrder(shown, JobPicture::machinesOf(job)))
                << "level " << level << ": " << bar << " shows " << ::testing::PrintToString(shown);
        }
    }
}

// Two progress bars on screen at once are told apart by the machines pictured beside them: in level 1 the
// truck and the crane fill one, the excavator the other. A level of one machine may show it by both.
TEST(LevelPictures, TwoBarsOnScreenShowWhoFillsEach) {
    int both = 0;
    for (const auto& [level, job] : kJobs) {
        Shipped s("Gameplay", level);
        s.t.frames(2);
        GameObject* tracker = s.t.scene().findPath("Canvas/GamePlay/Progress");
        GameObject* tasks = s.t.scene().findPath("Canvas/GamePlay/TaskBar");
        ASSERT_TRUE(tracker && tasks);
        if (!tracker->activeInHierarchy() || !tasks->activeInHierarchy()) continue;
        ++both;
        const auto a = barMachines(s, "Canvas/GamePlay/Progress");
        const auto b = barMachines(s, "Canvas/GamePlay/TaskBar");
        EXPECT_FALSE(a.empty()) << "level " << level;
        EXPECT_FALSE(b.empty()) << "level " << level;
        if (distinctInOrder(JobPicture::machinesOf(job)).size() > 1) {
            EXPECT_NE(a, b) << "level " << level;
        }
        if (level == 1) {
            EXPECT_EQ(a, (std::vector<std::string>{"excavator"}));
            EXPECT_EQ(b, (std::vector<std::string>{"dumpTruck", "mobileCrane"}));
        }
    }
    EXPECT_GE(both, 1) << "level 1 shows both bars";
}

} // namespace
} // namespace dig
