#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dig {

/// Window sizes the game opens at, in screen points: from a small phone held sideways to an 8K screen.
inline constexpr int kNarrowestWindow = 320, kWidestWindow = 7680;
inline constexpr int kLowestWindow = 240, kTallestWindow = 4320;

/// Everything the command line can say.
struct CommandLine {
    bool headless = false;
    bool check = false;
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    std::string scene;
    std::optional<double> runFor;
    float fixedDt = 1.0f / 60.0f;
    bool fixedFrames = false; ///< --fixed-dt given: a window run steps it per frame too
    std::filesystem::path input;
    std::filesystem::path log;
    bool logTimes = false;
    std::filesystem::path dumpState;
    std::uint64_t seed = 1; ///< --seed, else the seed a recording given as --input names, else 1
    std::filesystem::path record; ///< --record: what the player does is written here as an input script
    std::vector<std::pair<double, std::filesystem::path>> screenshots;
    bool adPlaceholders = false;
    int windowWidth = 1280; ///< window size in screen points (--window-size WxH, else a recording's size)
    int windowHeight = 720;
};

/// Parses argv; on --help or a bad argument prints and returns the exit code to leave with.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);

/// The assets folder of the installed game or of the build tree.
std::filesystem::path defaultAssetsDir(const char* argv0);
/// $XDG_DATA_HOME/digsite, else ~/.local/share/digsite.
std::filesystem::path defaultDataDir();

} // namespace dig
