/*
 * Checks that dumpState gives a complete and repeatable picture of a runtime. One test loads a
 * sample, dumps it, turns the dump back into scene data, loads that into a second runtime and
 * expects the same text again. The other plays the real start scene twice for ten seconds and
 * compares both the logs and the dumps.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/data/LoaderProbe.h"
#include "platform/data/StateDump.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using json = nlohmann::json;

// Gate is switched off and its probe disabled, so the dump has to carry both states. Crane's peer
// expects a LoaderProbe and finds Gate's DerivedProbe, and the two events cover a method call and
// a field being set.
const char* const sample = R"({"objects": [
  {"name": "Yard", "tag": "Finish", "static": true, "layer": 2, "position": [-0.000001, 2, 0.5], "rotation": [0, 90, 0],
   "children": [
    {"name": "Crane", "scale": [1, 2, 1], "components": [
      {"type": "LoaderProbe", "count": 3, "speed": 0.25, "flag": true, "label": "main", "offset": [1, 0, -1],
       "target": "Yard/Gate", "peer": "Yard/Gate", "items": ["Yard", null],
       "onFire": [{"object": "Yard/Gate", "component": "LoaderProbe", "method": "hit", "arg": {"object": "Yard"}},
                  {"object": "Yard/Gate", "component": "LoaderProbe", "field": "speed", "arg": 1.5}]}]},
    {"name": "Gate", "active": false, "rotation": [350, 10, 180],
     "components": [{"type": "DerivedProbe", "enabled": false, "extra": 2}]}]}
]})";

// Turns the flat dump back into scene data: each object under the one whose path is its parent path.
json sceneFromDump(const json& dump) {
    // Keyed by parent path: "Yard/Gate" goes under "Yard", and "Yard" itself under the empty key.
    // The pointers lead into dump, which outlives the map. Siblings need distinct names, since two
    // objects with one path would each get the children of both.
    std::map<std::string, std::vector<const json*>> children;
    for (const json& o : dump["scenes"][0]["objects"]) {
        const std::string path = o["path"];
        const size_t slash = path.rfind('/');
        children[slash == std::string::npos ? "" : path.substr(0, slash)].push_back(&o);
    }
    // A std::function because the lambda calls itself. Looking up a leaf adds an empty entry to
    // the map, but std::map leaves its other entries in place, so the loops further out stay
    // valid.
    std::function<json(const std::string&)> objectsUnder = [&](const std::string& parent) {
        json list = json::array();
        for (const json* o : children[parent]) {
            json c = json::array();
            for (const json& comp : (*o)["components"]) {
                // A scene keeps a component's fields beside its type and enabled state, while the
                // dump holds them apart.
                json entry = comp["fields"];
                entry["type"] = comp["type"];
                entry["enabled"] = comp["enabled"];
                c.push_back(entry);
            }
            list.push_back({{"name", (*o)["name"]}, {"tag", (*o)["tag"]}, {"active", (*o)["activeSelf"]},
                            {"static", (*o)["static"]}, {"layer", (*o)["layer"]},
                            {"position", (*o)["localPosition"]}, {"rotation", (*o)["localRotation"]},
                            {"scale", (*o)["localScale"]}, {"components", c},
                            {"children", objectsUnder((*o)["path"])}});
        }
        return list;
    };
    return {{"objects", objectsUnder("")}};
}

TEST(StateDump, WhatItWritesLoadsBackToTheSameDump) {
    test::TestRuntime first;
    first.loadJson(sample);
    const json dump = dumpState(first.runtime());
    const std::string text = dump.dump(2);
    // The sample's -0.000001 must come out as plain zero. The search would also hit a value such
    // as -0.5, so negative numbers in the sample have to be -1 or lower.
    EXPECT_EQ(text.find("-0"), std::string::npos) << text;
    EXPECT_EQ(dump["scenes"][0]["objects"][0]["localPosition"], json({0.0, 2.0, 0.5}));
    EXPECT_EQ(dump["scenes"][0]["objects"].size(), 3u); // switched-off objects too

    test::TestRuntime second;
    second.loadJson(sceneFromDump(dump).dump());
    EXPECT_EQ(dumpState(second.runtime()).dump(2), text);
}

TEST(StateDump, TheStartSceneRunsTheSameTwice) {
    std::vector<std::string> logs[2];
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        RuntimeConfig config = test::TestRuntime::defaults();
        config.assetsDir = DIGSITE_SOURCE_ASSETS;
        test::TestRuntime t(config);
        // The build order has to be loaded before a scene can be found by name.
        t.runtime().scenes().loadBuildOrder(config.assetsDir);
        const int start = t.runtime().scenes().indexOf("Start");
        ASSERT_GE(start, 0);
        t.runtime().scenes().switchNow(start);
        t.seconds(10.0);
        // Copied out because the runtime ends with each pass of the loop.
        logs[run] = t.log().captured();
        dumps[run] = dumpState(t.runtime()).dump(2);
    }
    // Asserted so that index 8 exists; tick n stands at index n - 1.
    ASSERT_GE(logs[0].size(), 9u);
    EXPECT_EQ(logs[0][0], "tick 1");
    EXPECT_EQ(logs[0][8], "tick 9");
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

} // namespace
} // namespace dig
