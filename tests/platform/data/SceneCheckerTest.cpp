/*
 * Runs checkAssets over a small assets folder on disk and pins its two results, the status it
 * returns and the lines it logs. The fixture writes the same scene and prefab before each of its
 * tests; a test may then add a list of deliberate gaps or a broken scene. Status 0 comes back when
 * every empty reference is covered by that list, 1 when some are not, and 2 when a file is bad,
 * which outranks 1. The star patterns of the list are tested on their own, without a folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/LoaderProbe.h"
#include "platform/data/Reflect.h"
#include "platform/data/DeliberatelyUnset.h"
#include "platform/data/SceneChecker.h"
#include "support/TestRuntime.h"

namespace dig {

// A component whose reference may stay empty on purpose.
class OptionalProbe : public Component {
public:
    Ref<GameObject> extra;
};
// The string is the key scene files use for the field. Registering it through optionalField is
// what keeps Holder's empty extra out of the 6 references counted below.
DIG_REGISTER_TYPE(OptionalProbe, t) {
    t.optionalField("extra", &OptionalProbe::extra);
}

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class SceneChecker : public ::testing::Test {
protected:
    test::TestRuntime files; // only for its temporary folder
    Log log;

    void SetUp() override {
        log.capture(true);
        // Neither this script nor build.json is in the total of 2 checked files that the tests
        // expect; Level.json and hook.json make up that number.
        files.writeFile("scenes/test/Level.input.json", R"({"events": []})"); // a script, not a scene
        files.writeFile("scenes/build.json", R"({"scenes": [{"name": "Level", "file": "Level.json"}]})");
        files.writeFile("prefabs/hook.json", R"({"root": {"name": "Hook", "components": [
            {"type": "LoaderProbe", "target": "/Site", "peer": null}]}})");
        // Leaves 6 references empty: Site's peer, two nulls in its items and one event object,
        // then Holder's target and peer. A change here shifts the counts in the tests below.
        files.writeFile("scenes/Level.json", R"({"objects": [
            {"name": "Site", "components": [{"type": "LoaderProbe", "target": "Site", "items": [null, "Site", null],
              "onFire": [{"object": null, "component": "LoaderProbe", "method": "fire"}]}]},
            {"prefab": "prefabs/hook.json", "overrides": [{"path": "", "component": "LoaderProbe", "peer": "Site"}]},
            {"name": "Holder", "components": [{"type": "LoaderProbe"}, {"type": "OptionalProbe"}]}]})");
    }
};

TEST_F(SceneChecker, ListsEveryReferenceASceneLeavesEmptyAndFailsOnThem) {
    EXPECT_EQ(checkAssets(files.folder(), log), 1);
    // The hook's peer is empty in its prefab but set by the scene's override, so it is not listed;
    // an optional reference is never listed.
    const std::vector<std::string> expected = {
        "scenes/Level.json: Site LoaderProbe.peer: reference not set",
        "scenes/Level.json: Site LoaderProbe.items: 2 references not set",
        "scenes/Level.json: Site LoaderProbe.onFire: 1 reference not set",
        "scenes/Level.json: Holder LoaderProbe.target: reference not set",
        "scenes/Level.json: Holder LoaderProbe.peer: reference not set",
        "checked 2 files: 6 references not set (0 deliberately), 0 bad files"};
    // Comparing the whole log pins the order of the lines as well. Nulls in one list share a line,
    // so 5 lines stand for 6 references.
    EXPECT_EQ(log.captured(), expected);
}

// The folder's list names what stays empty on purpose, by file and object patterns; what it names is not
// listed, what it does not name still fails, and an entry that covers nothing is pointed out.
TEST_F(SceneChecker, ReferencesListedAsDeliberateAreNotFaults) {
    // Entry 0 names no object and covers the peers of both Site and Holder, 2 in all. Entry 1
    // reaches Site through "Si*" and covers two items and one event object, which makes 5 of the
    // 6.
    files.writeFile("deliberately-unset.json", R"({"deliberate": [
        {"files": "scenes/*.json", "fields": ["LoaderProbe.peer"], "why": "peers are optional here"},
        {"files": "scenes/Level.json", "object": "Si*", "fields": ["LoaderProbe.items", "LoaderProbe.onFire"],
         "why": "the site's lists fill at run time"},
        {"files": "scenes/Other.json", "fields": ["LoaderProbe.target"], "why": "no such scene"}]})");
    EXPECT_EQ(checkAssets(files.folder(), log), 1) << "the holder's target is still empty";
    // Entries are numbered from 0, so "entry 2" is the third one.
    const std::vector<std::string> expected = {
        "scenes/Level.json: Holder LoaderProbe.target: reference not set",
        "deliberately-unset.json: covers nothing any more: entry 2: no such scene",
        "checked 2 files: 6 references not set (5 deliberately), 0 bad files"};
    EXPECT_EQ(log.captured(), expected);

    log.clearCapture();
    // One entry made of stars covers all 6, so the status drops to 0 although the references are
    // still empty.
    files.writeFile("deliberately-unset.json", R"({"deliberate": [
        {"files": "*", "object": "*", "fields": ["LoaderProbe.peer", "LoaderProbe.items", "LoaderProbe.onFire",
         "LoaderProbe.target"], "why": "a probe scene"}]})");
    EXPECT_EQ(checkAssets(files.folder(), log), 0);
}

TEST_F(SceneChecker, AMalformedDeliberateListIsABadFile) {
    // Each text is paired with a part of the message it must cause, mostly the JSON pointer of the
    // fault. An entry needs a why and at least one field written as Type.field, and unknown keys
    // are refused at both levels.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([])", "a JSON object"},
        {R"({"deliberate": [{"files": "*", "fields": ["LoaderProbe.peer"]}]})", "/deliberate/0"},
        {R"({"deliberate": [{"files": "*", "fields": ["peer"], "why": "x"}]})", "/deliberate/0/fields/0"},
        {R"({"deliberate": [{"files": "*", "fields": [], "why": "x"}]})", "/deliberate/0/fields"},
        {R"({"deliberate": [{"files": "*", "fields": ["A.b"], "why": "x", "extra": 1}]})", "/deliberate/0/extra"},
        {R"({"skip": []})", "/skip"}};
    for (const auto& [text, where] : cases) {
        SCOPED_TRACE(text);
        log.clearCapture();
        files.writeFile("deliberately-unset.json", text);
        // Level.json still has its empty references, which alone would give 1.
        EXPECT_EQ(checkAssets(files.folder(), log), 2);
        EXPECT_THAT(log.captured(), Contains(HasSubstr(where)));
    }
}

TEST(DeliberatePatterns, AStarStandsForAnyRunOfCharacters) {
    // A star may stand for nothing and may run across slashes, which is why Level12/Site/Tracker
    // matches. The text around the stars must fit from end to end: "Level1/" does not match
    // "Level12/".
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"*", "", true},
        {"scenes/test/*.json", "scenes/test/well.json", true},
        {"scenes/test/*.json", "scenes/Gameplay.json", false},
        {"Levels/Level*/Tracker", "Levels/Level12/Tracker", true},
        {"Levels/Level*/Tracker", "Levels/Level12/Site/Tracker", true},
        {"Levels/Level1/Tracker", "Levels/Level12/Tracker", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false}};
    for (const auto& [pattern, text, match] : cases)
        EXPECT_EQ(DeliberatelyUnset::matches(pattern, text), match) << pattern << " / " << text;
}

TEST_F(SceneChecker, ABadFileGivesStatusTwoAndTheOthersAreStillChecked) {
    files.writeFile("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(checkAssets(files.folder(), log), 2);
    EXPECT_THAT(log.captured(), Contains(HasSubstr("Broken.json: expected a registered component type")));
    // Holder's line shows that the scene with the unregistered type did not stop the check of
    // Level.json.
    EXPECT_THAT(log.captured(), Contains("scenes/Level.json: Holder LoaderProbe.peer: reference not set"));
    EXPECT_THAT(log.captured().back(), HasSubstr("1 bad files"));
}

} // namespace
} // namespace dig
