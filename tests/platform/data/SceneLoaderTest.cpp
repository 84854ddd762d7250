/*
 * Loads scenes and prefabs given as JSON text into a test runtime and checks the objects that come
 * out, or the LoadError when the text is wrong. Probe components carry a field of each kind under
 * test and log what they hear, so the tests can tell when references were filled in and in what
 * order components were told. A table of bad inputs covers the error side; the tests after it
 * cover paths, overrides, levels, persistent roots, prefabs made from code and the lifetime of the
 * parsed tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/data/LoaderProbe.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestRuntime.h"

namespace dig {

// These strings are the JSON keys and the method names that scenes use, and error messages repeat
// the type name. Tests in the other data files write the same keys, so renaming one here breaks
// their scenes too.
DIG_REGISTER_TYPE(LoaderProbe, t) {
    t.field("count", &LoaderProbe::count);
    t.field("speed", &LoaderProbe::speed);
    t.field("flag", &LoaderProbe::flag);
    t.field("label", &LoaderProbe::label);
    t.field("offset", &LoaderProbe::offset);
    t.field("target", &LoaderProbe::target);
    t.field("peer", &LoaderProbe::peer);
    t.field("items", &LoaderProbe::items);
    t.field("onFire", &LoaderProbe::onFire);
    t.method("add", &LoaderProbe::add);
    t.method("fire", &LoaderProbe::fire);
    t.method("hit", &LoaderProbe::hit);
}

DIG_REGISTER_TYPE(DerivedProbe, t) {
    // Takes over the fields of LoaderProbe, so a scene can set "target" on a DerivedProbe. Without
    // it that key would not be a field of the type.
    t.base<LoaderProbe>();
    t.field("extra", &DerivedProbe::extra);
}

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// One wrong input together with the LoadError it must cause. The scene is the text being loaded,
// and the prefabs are written to disk before it.
struct BadInput {
    // Also becomes the test's name, so it must stay distinct once its punctuation and spaces have
    // turned into underscores.
    const char* what;
    std::string scene;
    std::vector<std::pair<std::string, std::string>> prefabs; // path under the assets folder, text
    std::string file;                                          // the file the message names (its ending)
    // JSON pointer to the fault, empty when the document as a whole is wrong. An unknown key is
    // named in the pointer itself, a missing key points to the object that lacks it, and a wrong
    // vector element points to the whole vector.
    std::string pointer;
    std::string expected; // part of what the message says was expected
};

// Gives valid JSON made of arrays inside arrays: nested(3) is "[[[]]]".
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Builds the long pointer of the nesting case. The outer object is level 1, the array at
// "/objects" is level 2 and each "/0" goes one deeper, so 254 of them lead to level 256, short of
// the 300 arrays in the text.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Puts the given members after the component's type and a comma, so fields must hold at least one
// member and no enclosing braces. The probe is the first component of the first object, which is
// why its faults are found under probeAt.
std::string withProbe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", )" + fields + "}]}]}";
}

const std::string scene = "scenes/inline.json";
// Must agree with the place withProbe gives the component.
const std::string probeAt = "/objects/0/components/0";

class MalformedInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MalformedInput, NamesFilePointerAndExpectationAndLeavesNothingBehind) {
    const BadInput& c = GetParam();
    test::TestRuntime t;
    for (const auto& [path, text] : c.prefabs) t.writeFile(path, text);
    try {
        t.loadJson(c.scene);
        // FAIL returns from the test at once, so the checks for leftovers below are reached only
        // after an error was caught.
        FAIL() << "loaded: " << c.what;
    } catch (const LoadError& e) {
        EXPECT_THAT(e.file(), EndsWith(c.file));
        EXPECT_EQ(e.pointer(), c.pointer);
        EXPECT_THAT(e.expected(), HasSubstr(c.expected));
        EXPECT_THAT(e.what(), HasSubstr(c.file));
        EXPECT_THAT(e.what(), HasSubstr(c.expected));
        // An empty pointer gives nothing to look for in the message.
        if (!c.pointer.empty()) {
            EXPECT_THAT(e.what(), HasSubstr(c.pointer));
        }
    }
    // Holds for late faults as well: in the cases with a missing reference target the objects
    // themselves are well formed, and still none of them may stay in the scene.
    EXPECT_EQ(t.scene().objectCount(), 0u);
    EXPECT_TRUE(t.runtime().allComponents().empty());
}

const std::string crate = R"({"root": {"name": "Crate"}})";

// A fault in a prefab's own text is reported with the prefab's file and a pointer from "/root",
// while a bad override or prefab path is reported where the scene wrote it. For cycles the error
// names the link that closes the loop: with a.json holding b.json and b.json holding a.json, that
// is the child in b.json. That case spells the path "./prefabs/a.json", so files must be
// recognized however their path is written.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, MalformedInput,
    ::testing::Values(
        BadInput{"syntax error", R"({"objects": [{"name": "A",}]})", {}, scene, "/objects/0", "valid JSON"},
        BadInput{"empty file", "", {}, scene, "", "valid JSON"},
        BadInput{"not a scene", "[]", {}, scene, "", "a scene"},
        BadInput{"scene level below 1", R"({"level": 0, "objects": []})", {}, scene, "/level", "a level number"},
        BadInput{"scene level past 13", R"({"level": 14, "objects": []})", {}, scene, "/level", "a level number"},
        BadInput{"scene level not an integer", R"({"level": 2.5, "objects": []})", {}, scene, "/level",
                 "a level number"},
        BadInput{"repeated key", withProbe(R"("count": 1, "count": 2)"), {}, scene, probeAt + "/count", "each key once"},
        BadInput{"nesting too deep", R"({"objects": )" + nested(300) + "}", {}, scene,
                 "/objects" + repeated("/0", 254), "levels of nesting"},
        BadInput{"unknown object key", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", {}, scene,
                 "/objects/0/posiiton", "one of the object keys"},
        BadInput{"object without a name", R"({"objects": [{"tag": "X"}]})", {}, scene, "/objects/0", "\"name\""},
        BadInput{"wrong transform type", R"({"objects": [{"name": "A", "position": "up"}]})", {}, scene,
                 "/objects/0/position", "an array of 3 numbers"},
        BadInput{"wrong vector element", R"({"objects": [{"name": "A", "scale": [1, true, 1]}]})", {}, scene,
                 "/objects/0/scale", "an array of 3 numbers"},
        BadInput{"wrong field type", withProbe(R"("speed": "fast")"), {}, scene, probeAt + "/speed", "a number"},
        BadInput{"integer out of range", withProbe(R"("count": 1e20)"), {}, scene, probeAt + "/count", "an integer"},
        BadInput{"float out of range", withProbe(R"("speed": 1e300)"), {}, scene, probeAt + "/speed", "float range"},
        BadInput{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})", {},
                 scene, probeAt + "/type", "a registered component type"},
        BadInput{"unknown field", withProbe(R"("sped": 1)"), {}, scene, probeAt + "/sped", "a field of LoaderProbe"},
        BadInput{"missing reference target", withProbe(R"("target": "Nowhere")"), {}, scene, probeAt + "/target",
                 "an object at \"Nowhere\""},
        BadInput{"missing target in a list", withProbe(R"("items": ["A", "Nowhere"])"), {}, scene,
                 probeAt + "/items/1", "an object at \"Nowhere\""},
        BadInput{"component reference to an object without it",
                 R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "peer": "B"}]}, {"name": "B"}]})",
                 {}, scene, probeAt + "/peer", "an object with a LoaderProbe component"},
        BadInput{"persistent child",
                 R"({"objects": [{"name": "A", "children": [{"name": "B", "persistent": true}]}]})", {}, scene,
                 "/objects/0/children/0/persistent", "root object"},
        BadInput{"event calls an unknown method",
                 withProbe(R"("onFire": [{"object": "A", "component": "LoaderProbe", "method": "explode"}])"), {},
                 scene, probeAt + "/onFire/0/method", "a method of LoaderProbe"},
        BadInput{"event argument of the wrong kind",
                 withProbe(R"("onFire": [{"object": "A", "component": "LoaderProbe", "method": "add", "arg": "x"}])"),
                 {}, scene, probeAt + "/onFire/0/arg", "an integer"},
        BadInput{"absolute prefab path", R"({"objects": [{"prefab": "/etc/passwd"}]})", {}, scene,
                 "/objects/0/prefab", "not an absolute path"},
        BadInput{"prefab path leaving the assets folder", R"({"objects": [{"prefab": "prefabs/../../x.json"}]})",
                 {}, scene, "/objects/0/prefab", "no \"..\""},
        BadInput{"missing prefab file", R"({"objects": [{"prefab": "prefabs/none.json"}]})", {}, scene,
                 "/objects/0/prefab", "an existing prefab file"},
        BadInput{"wrong type inside a prefab", R"({"objects": [{"prefab": "prefabs/bad.json"}]})",
                 {{"prefabs/bad.json", R"({"root": {"name": 5}})"}}, "prefabs/bad.json", "/root/name", "a string"},
        BadInput{"prefab containing itself", R"({"objects": [{"prefab": "prefabs/a.json"}]})",
                 {{"prefabs/a.json", R"({"root": {"name": "A", "children": [{"prefab": "prefabs/a.json"}]}})"}},
                 "prefabs/a.json", "/root/children/0/prefab", "cyclic prefab: prefabs/a.json -> prefabs/a.json"},
        BadInput{"prefabs containing each other", R"({"objects": [{"prefab": "prefabs/a.json"}]})",
                 {{"prefabs/a.json", R"({"root": {"name": "A", "children": [{"prefab": "prefabs/b.json"}]}})"},
                  {"prefabs/b.json", R"({"root": {"name": "B", "children": [{"prefab": "./prefabs/a.json"}]}})"}},
                 "prefabs/b.json", "/root/children/0/prefab", "cyclic prefab"},
        BadInput{"override of a missing object", R"({"objects": [{"prefab": "prefabs/c.json", "overrides": [{"path": "Lid", "active": false}]}]})",
                 {{"prefabs/c.json", crate}}, scene, "/objects/0/overrides/0/path", "an object at \"Lid\""},
        BadInput{"override of a missing component",
                 R"({"objects": [{"prefab": "prefabs/c.json", "overrides": [{"path": "", "component": "LoaderProbe", "count": 1}]}]})",
                 {{"prefabs/c.json", crate}}, scene, "/objects/0/overrides/0/component", "a LoaderProbe component"},
        BadInput{"reference inside a prefab to a missing child", R"({"objects": [{"prefab": "prefabs/r.json"}]})",
                 {{"prefabs/r.json", R"({"root": {"name": "R", "components": [{"type": "LoaderProbe", "target": "Arm"}]}})"}},
                 "prefabs/r.json", "/root/components/0/target", "an object at \"Arm\""}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "empty
        // file" becomes "empty_file". The cast is needed because isalnum is undefined for negative
        // char values.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SceneLoader, PrefabLinkLeadingOutOfTheAssetsFolderIsRefused) {
    test::TestRuntime t;
    // The process id keeps test processes running at the same time from sharing, and deleting, one
    // file.
    const auto outside = std::filesystem::temp_directory_path() / ("digsite-outside-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // loader looks for it.
    std::ofstream(outside) << crate;
    std::filesystem::create_directories(t.folder() / "prefabs");
    // The path the scene names is relative and has no "..", so its text alone gives no reason to
    // refuse it; only following the link shows that it leaves the folder.
    std::filesystem::create_symlink(outside, t.folder() / "prefabs" / "link.json");
    try {
        t.loadJson(R"({"objects": [{"prefab": "prefabs/link.json"}]})");
        // Unlike FAIL this does not return, so the outside file is still removed below. It lies
        // outside the test's own folder and has to be deleted by hand.
        ADD_FAILURE() << "followed the link";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.expected(), HasSubstr("inside the assets folder"));
    }
    std::filesystem::remove(outside);
}

// A crane prefab: its references are relative to its own root, except "/..." which is from the scene roots.
const std::string cranePrefab = R"({"root": {
  "name": "Crane",
  "components": [{"type": "LoaderProbe", "label": "crane", "target": "Boom/Hook"}],
  "children": [
    {"name": "Boom", "position": [1, 2, 0], "children": [
      {"name": "Hook", "components": [{"type": "LoaderProbe", "label": "hook", "target": "/Site/Marker"}]}]},
    {"name": "Lamp", "active": false, "components": [{"type": "LoaderProbe", "label": "lamp"}]}
  ]}})";

// CraneA carries all the overrides and CraneB none, so the second shows what the prefab gives by
// itself. CraneA's peer names a hook that comes later in the text, so references cannot be settled
// while objects are still being read in order.
const std::string siteScene = R"({"name": "Site", "objects": [
  {"name": "Site", "tag": "Finish", "static": true, "layer": 3, "children": [
    {"name": "Marker", "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [2, 2, 2]}]},
  {"prefab": "prefabs/crane.json", "name": "CraneA", "position": [10, 0, 0], "rotation": [0, 90, 0],
   "overrides": [
     {"path": "Boom/Hook", "component": "LoaderProbe", "count": 7, "items": ["Site", null, "Site/Marker"]},
     {"path": "Lamp", "active": true},
     {"path": "", "component": "LoaderProbe", "peer": "CraneB/Boom/Hook", "enabled": false}],
   "children": [{"name": "Extra", "components": [{"type": "DerivedProbe", "extra": 1.5, "target": "CraneA/Lamp"}]}]},
  {"prefab": "prefabs/crane.json", "name": "CraneB"}
]})";

TEST(SceneLoader, BuildsChildrenReferencesAndPrefabInstancesWithOverrides) {
    test::TestRuntime t;
    t.writeFile("prefabs/crane.json", cranePrefab);
    Scene& s = t.loadJson(siteScene);

    GameObject* site = s.findPath("Site");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->tag(), "Finish");
    EXPECT_TRUE(site->isStatic());
    EXPECT_EQ(site->layer(), 3);
    GameObject* marker = s.findPath("Site/Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().localScale(), glm::vec3(2.0f));
    const glm::vec3 e = marker->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-4f);
    EXPECT_NEAR(e.y, 20.0f, 1e-4f);
    EXPECT_NEAR(e.z, 30.0f, 1e-4f);

    // Gives null both for a missing object and for an object without the component, so one
    // assertion can guard the pointers used below.
    auto probe = [&](const char* path) {
        GameObject* o = s.findPath(path);
        return o ? o->getComponent<LoaderProbe>() : nullptr;
    };
    LoaderProbe* craneA = probe("CraneA");
    LoaderProbe* hookA = probe("CraneA/Boom/Hook");
    LoaderProbe* hookB = probe("CraneB/Boom/Hook");
    ASSERT_TRUE(craneA && hookA && hookB && probe("CraneB"));

    // Paths in the prefab stay inside their own instance.
    EXPECT_EQ(craneA->target.get(), &hookA->object());
    // Both cranes come from the same prefab text with target "Boom/Hook", yet each must find its
    // own hook.
    EXPECT_EQ(probe("CraneB")->target.get(), &hookB->object());
    // The leading slash in "/Site/Marker" takes the hook's reference out of its instance to the
    // scene's roots.
    EXPECT_EQ(hookA->target.get(), marker);
    // Overrides reach one instance only.
    EXPECT_EQ(hookA->count, 7);
    // The count of 7 was set on CraneA's hook, and this one keeps the probe's default.
    EXPECT_EQ(hookB->count, 0);
    ASSERT_EQ(hookA->items.size(), 3u);
    EXPECT_EQ(hookA->items[0].get(), site);
    // A null entry keeps its place in the list instead of being dropped, so the marker stays at
    // index 2.
    EXPECT_FALSE(hookA->items[1]);
    EXPECT_EQ(hookA->items[2].get(), marker);
    EXPECT_EQ(craneA->peer.get(), hookB);
    EXPECT_FALSE(craneA->enabled());
    EXPECT_TRUE(s.findPath("CraneA/Lamp")->activeSelf());
    EXPECT_FALSE(s.findPath("CraneB/Lamp")->activeSelf());

    // Extra children of an instance read scene paths; a derived type has its base's fields.
    auto* extra = s.findPath("CraneA/Extra")->getComponent<DerivedProbe>();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->extra, 1.5f);
    EXPECT_EQ(extra->target.get(), s.findPath("CraneA/Lamp"));

    // The instance pose applies to the prefab root; the boom sits at (1, 2, 0) turned 90 degrees about y.
    const glm::vec3 boom = s.findPath("CraneA/Boom")->transform().position();
    // The turn takes (1, 2, 0) to (0, 2, -1), and the instance position (10, 0, 0) moves that to
    // (10, 2, -1).
    EXPECT_NEAR(boom.x, 10.0f, 1e-4f);
    EXPECT_NEAR(boom.y, 2.0f, 1e-4f);
    EXPECT_NEAR(boom.z, -1.0f, 1e-4f);
}

TEST(SceneLoader, ComponentsHearCreatedWithReferencesInPlaceAndOnlyActiveOnesSwitchOn) {
    test::TestRuntime t;
    t.writeFile("prefabs/crane.json", cranePrefab);
    t.loadJson(R"({"objects": [
      {"name": "Site", "children": [{"name": "Marker"}]},
      {"name": "Off", "active": false, "children": [
        {"name": "Inner", "components": [{"type": "LoaderProbe"}]}]},
      {"name": "Disabled", "components": [{"type": "LoaderProbe", "enabled": false}]},
      {"prefab": "prefabs/crane.json", "overrides": [{"path": "Lamp", "active": true}]}
    ]})");
    // Components hear created even when their object is off or they are disabled, but "on" follows
    // only for those that are active and enabled. "Crane created Hook" comes before the hook's own
    // line, so the reference was already in place before its target had been told anything. The
    // order follows the scene text, parents before children.
    EXPECT_EQ(t.log().captured(), (std::vector<std::string>{
                                      "Inner created", "Disabled created", "Crane created Hook", "Crane on",
                                      "Hook created Marker", "Hook on", "Lamp created", "Lamp on"}));
}

// Reads the stored level when created, as the game's start-up code does.
class LevelReader : public Component {
public:
    // The fallback of 1 differs from both the 10 stored beforehand and the scene's 4, so the
    // logged number tells which source was read.
    void created() override {
        runtime().log().write("level when created " + std::to_string(runtime().store().getInt("level", 1)));
    }
};
// There are no fields to set, but a scene can name only registered component types.
DIG_REGISTER_TYPE(LevelReader, t) {}

TEST(SceneLoader, ASceneThatNamesItsLevelPlaysItWhateverTheStoreHeld) {
    test::TestRuntime t;
    t.runtime().store().setInt("level", 10);
    // The scene's level must reach the store before any component is created. It replaces the 10
    // there and stays after loading.
    t.loadJson(R"({"name": "sample", "level": 4, "objects": [{"name": "A", "components": [{"type": "LevelReader"}]}]})");
    EXPECT_TRUE(t.log().contains("level when created 4"));
    EXPECT_EQ(t.runtime().store().getInt("level", 1), 4);
}

TEST(SceneLoader, PersistentRootsMoveToThePersistentScene) {
    test::TestRuntime t;
    t.loadJson(R"({"objects": [{"name": "Keeper", "persistent": true, "children": [{"name": "Part"}]}, {"name": "Local"}]})");
    // The root leaves the loaded scene together with its children, so Keeper/Part is looked up in
    // the persistent scene.
    EXPECT_EQ(t.scene().findPath("Keeper"), nullptr);
    EXPECT_NE(t.runtime().persistentScene().findPath("Keeper/Part"), nullptr);
    EXPECT_NE(t.scene().findPath("Local"), nullptr);
}

TEST(SceneLoader, InstantiatesAPrefabFromCodeAtAWorldPose) {
    test::TestRuntime t;
    t.writeFile("prefabs/crane.json", cranePrefab);
    // Yard sits at y = 5 so that a world pose can be told from a local one: taken as local, the
    // crane's y of 0 would end up at 5.
    t.loadJson(R"({"objects": [{"name": "Site", "children": [{"name": "Marker"}]}, {"name": "Yard", "position": [0, 5, 0]}]})");
    GameObject* yard = t.scene().findPath("Yard");
    GameObject& crane = instantiatePrefab(t.runtime(), "prefabs/crane.json", {3, 0, 0}, glm::quat(1, 0, 0, 0), yard);
    EXPECT_EQ(crane.transform().parent(), &yard->transform());
    EXPECT_NEAR(crane.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(crane.transform().position().y, 0.0f, 1e-5f);
    EXPECT_EQ(crane.getComponent<LoaderProbe>()->target.get(), &crane.transform().find("Boom/Hook")->object());
    // The crane hangs under Yard, yet "/Site/Marker" is still read from the scene's roots.
    EXPECT_EQ(crane.transform().find("Boom/Hook")->object().getComponent<LoaderProbe>()->target.get(),
              t.scene().findPath("Site/Marker"));

    // The rule against leaving the assets folder holds for paths given by code as well as for
    // those in scene files.
    EXPECT_THROW(instantiatePrefab(t.runtime(), "../crane.json", {}, glm::quat(1, 0, 0, 0)), LoadError);
}

TEST(SceneLoader, APrefabThatFailsFromCodeIsGoneAtTheEndOfTheFrame) {
    test::TestRuntime t;
    // The fault lies in the last child, after the root and "Ok", so there is a partly built tree
    // to get rid of.
    t.writeFile("prefabs/broken.json", R"({"root": {"name": "Broken", "children": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "LoaderProbe", "target": "Nope"}]}]}})");
    EXPECT_THROW(instantiatePrefab(t.runtime(), "prefabs/broken.json", {}, glm::quat(1, 0, 0, 0)), LoadError);
    EXPECT_EQ(t.runtime().find("Broken"), nullptr); // switched off at once
    // The objects go at the end of a frame, so the count is checked only after one has run.
    t.frames(1);
    EXPECT_EQ(t.scene().objectCount(), 0u);
    EXPECT_TRUE(t.log().captured().empty()); // no component heard anything
}

// A big scene's tree is freed on another thread once the build is done: nothing built may still point into it.
TEST(SceneLoader, ABigSceneKeepsEverythingItBuiltAfterItsTreeIsLetGo) {
    test::TestRuntime t;
    // At more than 165 characters a crate, 3000 of them give over 495,000, well past the 262,144
    // asserted below.
    constexpr int count = 3000;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0) text += ",";
        // Each crate targets the next, and the modulo lets Crate2999 point back to Crate0, so
        // nearly every reference looks forward. The long label does not fit inside a std::string
        // object, so a view into the freed tree would show up as a wrong label.
        text += R"({"name": "Crate)" + n + R"(", "tag": "Tag)" + n + R"(", "position": [)" + n + R"(, 1, 2],)" +
                R"("components": [{"type": "LoaderProbe", "label": "a label long enough to live on the heap )" + n +
                R"(", "target": "Crate)" + std::to_string((i + 1) % count) + R"("}]})";
    }
    text += "]}";
    ASSERT_GT(text.size(), 256u * 1024u) << "big enough to be freed aside";
    Scene& s = t.runtime().replaceActiveScene("Big", 0);
    {
        // The inner block ends the parsed tree's life right after the build, before the frames run
        // and the checks read anything.
        auto file = parseSceneText(text, "big.json");
        buildScene(*file, s);
    }
    t.frames(2);
    // Samples both ends and the middle; for 2999 the expected target wraps round to Crate0.
    for (int i : {0, 1, count / 2, count - 1}) {
        const std::string n = std::to_string(i);
        GameObject* o = s.findPath("Crate" + n);
        ASSERT_NE(o, nullptr) << i;
        EXPECT_EQ(o->tag(), "Tag" + n);
        EXPECT_EQ(o->transform().position(), glm::vec3(static_cast<float>(i), 1, 2));
        const auto* probe = o->getComponent<LoaderProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->label, "a label long enough to live on the heap " + n);
        ASSERT_TRUE(probe->target);
        EXPECT_EQ(probe->target->name(), "Crate" + std::to_string((i + 1) % count));
    }
}

} // namespace
} // namespace dig
