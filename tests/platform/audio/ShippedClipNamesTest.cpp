#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/VoiceClips.h"

namespace dig {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fields of the shipped data that name a sound, as (component type, field). A new string field whose
// name speaks of a clip or a sound must be added here (or to the fields that are not sounds) to be checked.
const std::set<std::pair<std::string, std::string>> kSoundFields = {
    {"AudioSource", "clip"},
    {"Canvas", "pressSound"},
    {"GameManager", "buttonClick"},
    {"GameManager", "levelCompletSound"},
    {"BonusLevels", "buttonClick"},
    {"MainMenuUI", "BtnClickClip"},
    {"LevelSelection", "BtnClickClip"},
    {"MobileCran", "bodyClip"},
    {"FracturedObject", "EventDetachSound"},
};
// Fields that look like sounds by their names but are not.
const std::set<std::pair<std::string, std::string>> kNotSounds = {{"Animation", "clip"}};

struct Use {
    std::string where; // file and JSON pointer
    std::string clip;
};

bool soundsLikeASound(const std::string& field) {
    static const std::regex words("clip|sound", std::regex::icase);
    return std::regex_search(field, words);
}

// Every clip name in one file: sound fields of components and prefab overrides, and event entries that play
// a clip once or set a source's clip.
void collect(const json& j, const std::string& pointer, const std::string& type, const std::string& file,
             std::vector<Use>& uses, std::vector<std::string>& unknown) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            collect(j[i], pointer + "/" + std::to_string(i), type, file, uses, unknown);
        return;
    }
    if (!j.is_object()) return;
    std::string here = type;
    const bool event = j.contains("component") && (j.contains("method") || j.contains("field"));
    if (j.contains("type") && j["type"].is_string())
        here = j["type"];
    else if (j.contains("component") && j["component"].is_string() && !event)
        here = j["component"];
    if (event && j["component"] == "AudioSource" && j.contains("arg") && j["arg"].is_string() &&
        (j.value("method", "") == "playOnce" || j.value("field", "") == "clip"))
        uses.push_back({file + "#" + pointer + "/arg", j["arg"]});
    for (const auto& [key, value] : j.items()) {
        const std::string at = pointer + "/" + key;
        if (value.is_string() && !event) {
            const std::pair<std::string, std::string> field{here, key};
            if (kSoundFields.count(field))
                uses.push_back({file + "#" + at, value.get<std::string>()});
            else if (soundsLikeASound(key) && !kNotSounds.count(field))
                unknown.push_back(file + "#" + at + " (" + here + ")");
        }
        collect(value, at, here, file, uses, unknown);
    }
}

bool plays(const std::string& clip) {
    if (ClipSynth::soundFor(clip)) return true;
    if (!VoiceClips::isVoiceClip(clip)) return false;
    return fs::exists(VoiceClips::findFolder() / clip.substr(VoiceClips::kClipPrefix.size()));
}

// Every clip name in the shipped scenes and prefabs is one the synthesiser makes or a voice file that
// exists; an empty name is silence by choice.
TEST(ShippedClipNames, EveryClipTheDataPlaysIsMadeOrShipped) {
    std::vector<Use> uses;
    std::vector<std::string> unknown;
    const fs::path assets = DIGSITE_SOURCE_ASSETS;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const json j = json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << entry.path();
            collect(j, "", "", fs::relative(entry.path(), assets).string(), uses, unknown);
        }
    EXPECT_GT(uses.size(), 40u) << "the walk finds the sources of the machines";
    std::set<std::string> names;
    for (const Use& u : uses) {
        names.insert(u.clip);
        if (!u.clip.empty()) {
            EXPECT_TRUE(plays(u.clip)) << u.where << ": \"" << u.clip << "\" plays nothing";
        }
    }
    for (const char* clip : {"forkLift", "hookLatch", "engineLoop", "CraneMotor", "sandPour", "click"})
        EXPECT_TRUE(names.count(clip)) << clip << " is named somewhere in the data";
    EXPECT_TRUE(unknown.empty()) << "fields that may name a sound: " << ::testing::PrintToString(unknown);
}

} // namespace
} // namespace dig
