#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dig {

/// A line the game says, with the file it was found in.
struct VoiceLine {
    std::string text;   ///< as spoken (tags dropped, spaces made single)
    std::string source; ///< file relative to the assets folder, for the build's messages
};

/// Every line the shipped scenes and prefabs can say: the briefings (`MissionUI.missions`), the lines of
/// `SpokenLine` (or the Text beside one whose line is empty) and the names of `SpokenName`. Test scenes are
/// left out. Sorted by text, each text once. Files that are not valid JSON are skipped (the loader reports
/// them).
[[nodiscard]] std::vector<VoiceLine> collectVoiceLines(const std::filesystem::path& assets);

} // namespace dig
