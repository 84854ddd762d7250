#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dig {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kDressingFolder = "prefabs/dressing/";

Json readAsset(const std::string& relative) {
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/" + relative);
    return Json::parse(in);
}

// The shipped level files that dress a site: those whose root has a child named "Dressing".
std::vector<std::string> dressedLevelFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(DIGSITE_SOURCE_ASSETS) / "prefabs/levels"))
        if (e.path().extension() == ".json") out.push_back("prefabs/levels/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

const Json* dressingOf(const Json& level) {
    const auto children = level["root"].find("children");
    if (children == level["root"].end()) return nullptr;
    for (const Json& c : *children)
        if (c.value("name", "") == "Dressing") return &c;
    return nullptr;
}

// A type name that takes part in physics.
bool isPhysical(const std::string& type) {
    return type.find("Collider") != std::string::npos || type == "RigidBody" || type == "CharacterMover";
}

void collectPhysical(const Json& o, const std::string& at, std::vector<std::string>& out) {
    for (const Json& c : o.value("components", Json::array()))
        if (isPhysical(c.value("type", ""))) out.push_back(at + ": " + c.value("type", ""));
    for (const Json& child : o.value("children", Json::array()))
        collectPhysical(child, at + "/" + child.value("name", "?"), out);
}

// The huts, fences, trees and patches around a site come from the shared dressing prefabs, so one change
// there restyles every level alike; nothing is built by hand inside a level file.
TEST(LevelDressing, EveryDressingEntryIsADressingPrefab) {
    int levels = 0;
    for (const std::string& file : dressedLevelFiles()) {
        const Json level = readAsset(file);
        const Json* dressing = dressingOf(level);
        if (!dressing) continue;
        ++levels;
        EXPECT_FALSE(dressing->contains("components")) << file;
        for (const Json& e : dressing->value("children", Json::array())) {
            const std::string name = e.value("name", "?");
            ASSERT_TRUE(e.contains("prefab")) << file << ": " << name << " is built by hand";
            EXPECT_EQ(e["prefab"].get<std::string>().rfind(kDressingFolder, 0), 0u) << file << ": " << name;
            EXPECT_FALSE(e.contains("children")) << file << ": " << name << " adds parts of its own";
        }
    }
    EXPECT_GE(levels, 13);
}

// What a machine can bump into around the site is stated where it stands, in the level file, never inside
// a dressing prefab: restyling a hut or a fence cannot move a wall the bots and the children drive past.
TEST(LevelDressing, DressingPrefabsHoldNoPhysics) {
    std::set<std::string> used;
    for (const std::string& file : dressedLevelFiles()) {
        const Json level = readAsset(file);
        if (const Json* dressing = dressingOf(level))
            for (const Json& e : dressing->value("children", Json::array())) used.insert(e.value("prefab", ""));
    }
    ASSERT_FALSE(used.empty());
    for (const std::string& prefab : used) {
        std::vector<std::string> physical;
        collectPhysical(readAsset(prefab)["root"], prefab, physical);
        EXPECT_TRUE(physical.empty()) << physical.front();
    }
}

} // namespace
} // namespace dig
