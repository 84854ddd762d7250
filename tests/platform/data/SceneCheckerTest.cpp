#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/LoaderProbe.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneChecker.h"
#include "support/TestRuntime.h"

namespace dig {

// A component whose reference may stay empty on purpose.
class OptionalProbe : public Component {
public:
    Ref<GameObject> extra;
};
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
        files.writeFile("scenes/test/Level.input.json", R"({"events": []})"); // a script, not a scene
        files.writeFile("scenes/build.json", R"({"scenes": [{"name": "Level", "file": "Level.json"}]})");
        files.writeFile("prefabs/hook.json", R"({"root": {"name": "Hook", "components": [
            {"type": "LoaderProbe", "target": "/Site", "peer": null}]}})");
        files.writeFile("scenes/Level.json", R"({"objects": [
            {"name": "Site", "components": [{"type": "LoaderProbe", "target": "Site", "items": [null, "Site", null],
              "onFire": [{"object": null, "component": "LoaderProbe", "method": "fire"}]}]},
            {"prefab": "prefabs/hook.json", "overrides": [{"path": "", "component": "LoaderProbe", "peer": "Site"}]},
            {"name": "Holder", "components": [{"type": "LoaderProbe"}, {"type": "OptionalProbe"}]}]})");
    }
};

TEST_F(SceneChecker, ListsEveryReferenceASceneLeavesEmpty) {
    EXPECT_EQ(checkAssets(files.folder(), log), 0);
    // The hook's peer is empty in its prefab but set by the scene's override, so it is not listed;
    // an optional reference is never listed.
    const std::vector<std::string> expected = {
        "scenes/Level.json: Site LoaderProbe.peer: reference not set",
        "scenes/Level.json: Site LoaderProbe.items: 2 references not set",
        "scenes/Level.json: Site LoaderProbe.onFire: 1 reference not set",
        "scenes/Level.json: Holder LoaderProbe.target: reference not set",
        "scenes/Level.json: Holder LoaderProbe.peer: reference not set",
        "checked 2 files: 6 references not set, 0 bad files"};
    EXPECT_EQ(log.captured(), expected);
}

TEST_F(SceneChecker, ABadFileGivesStatusTwoAndTheOthersAreStillChecked) {
    files.writeFile("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(checkAssets(files.folder(), log), 2);
    EXPECT_THAT(log.captured(), Contains(HasSubstr("Broken.json: expected a registered component type")));
    EXPECT_THAT(log.captured(), Contains("scenes/Level.json: Holder LoaderProbe.peer: reference not set"));
    EXPECT_THAT(log.captured().back(), HasSubstr("1 bad files"));
}

} // namespace
} // namespace dig
