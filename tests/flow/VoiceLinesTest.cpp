/*
 * Checks which texts are gathered from scene and prefab files as spoken lines, and that the
 * shipped ones have usable recordings. The first test writes a small assets tree and compares the
 * exact set of texts collected. The second reads the project's own assets, checks the briefings
 * against a separate reading of the gameplay scene, then loads the clip of every collected line
 * and measures its length and loudness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "flow/VoiceLines.h"
#include "platform/audio/VoiceClips.h"
#include "platform/audio/WavClip.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// Keeps the texts without their sources; order and repeats are lost, so the source of a line is
// checked separately.
std::set<std::string> textsOf(const std::vector<VoiceLine>& lines) {
    std::set<std::string> out;
    for (const auto& l : lines)
        out.insert(l.text);
    return out;
}

TEST(VoiceLines, CollectsBriefingsLinesTextsBesideLinesAndMachineNamesButNoTestScene) {
    test::TestRuntime t;
    t.writeFile("scenes/Play.json", R"({"name": "Play", "objects": [
        {"name": "Mission", "components": [{"type": "MissionUI", "missions": ["Dig the <b>sand</b>.", "Fill the pool."]}]},
        {"name": "Panel", "children": [
          {"name": "Title", "components": [{"type": "Text", "text": "Well  done!"}, {"type": "SpokenLine"}]},
          {"name": "Quiet", "components": [{"type": "Text", "text": "Not said."}]},
          {"name": "Step", "components": [{"type": "Text", "text": "Shown only."}, {"type": "SpokenLine", "line": "Said instead."}]}]}]})");
    // Same component as in a normal scene, but under scenes/test, so its line must stay out of the
    // result.
    t.writeFile("scenes/test/Sample.json", R"({"name": "Sample", "objects": [
        {"name": "S", "components": [{"type": "SpokenLine", "line": "Only in a test."}]}]})");
    t.writeFile("prefabs/levels/one.json", R"({"root": {"name": "Job", "children": [
        {"prefab": "prefabs/truck.json", "components": [{"type": "SpokenName", "spokenName": "The truck!"}]},
        {"name": "Again", "components": [{"type": "SpokenLine", "line": "Fill the pool."}]}]}})");
    // Cut off in the middle of the JSON: a file that cannot be parsed must not stop the others
    // from being collected.
    t.writeFile("prefabs/broken.json", R"({"root": {"name": )");
    const auto lines = collectVoiceLines(t.folder());
    // Tags are dropped and runs of spaces become one, so "Well  done!" is expected as "Well
    // done!". A Text without a SpokenLine beside it is left out, and a line of its own replaces
    // the Text.
    EXPECT_EQ(textsOf(lines), (std::set<std::string>{"Dig the sand.", "Fill the pool.", "Well done!",
                                                     "Said instead.", "The truck!"}));
    for (const auto& l : lines) {
        if (l.text == "Fill the pool.") {
            // This text is in two files but is kept once, from the first: "prefabs/" sorts before
            // "scenes/".
            EXPECT_EQ(l.source, "prefabs/levels/one.json"); // files in name order
        }
    }
}

// What the shipped game says must be in the build: every briefing, tutorial step, panel line and machine
// name.
TEST(VoiceLines, EveryLineOfTheShippedScenesHasASaneClip) {
    const auto lines = collectVoiceLines(DIGSITE_SOURCE_ASSETS);
    const auto texts = textsOf(lines);
    std::ifstream in(std::string(DIGSITE_SOURCE_ASSETS) + "/scenes/Gameplay.json");
    const auto gameplay = nlohmann::json::parse(in);
    int briefings = 0;
    for (const auto& o : gameplay["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "MissionUI")
                for (const auto& m : c["missions"]) {
                    ++briefings;
                    // The raw briefing passes through spokenText first, because the collected
                    // texts are already without markup.
                    EXPECT_TRUE(texts.count(VoiceClips::spokenText(m.get<std::string>()))) << m;
                }
    // Keeps the loop above from passing merely because it found few or no briefings.
    EXPECT_GE(briefings, 13);
    for (const char* must : {"Well done!", "Oops! Try again?", "Push this stick to drive.", "The excavator!"})
        EXPECT_TRUE(texts.count(must)) << must;

    const auto folder = VoiceClips::findFolder();
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text + " (" + l.source + ")");
        std::string error;
        const auto clip = loadWavClip(folder / VoiceClips::fileFor(l.text), error);
        // The clip is dereferenced below, so a failed load has to end the test here.
        ASSERT_TRUE(clip) << error << " in " << folder;
        EXPECT_GT(clip->seconds(), 0.4f);
        EXPECT_LT(clip->seconds(), 12.0f);
        int peak = 0;
        for (const auto s : clip->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Full scale is 32768, so the loudest sample must reach about a quarter of it.
        EXPECT_GT(peak, 8000) << "too quiet to hear";
    }
}

} // namespace
} // namespace dig
