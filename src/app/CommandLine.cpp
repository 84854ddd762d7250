/*
 * Turns argv into a CommandLine and picks the default folders for assets and saved progress.
 * Values are checked while CLI11 parses, by validators and by option callbacks that throw, so a
 * single catch block turns a refusal into an exit status. After a good parse the input script is
 * peeked at for the seed and window size it was recorded with, which fill in what the command line
 * left open. The two folder functions work on their own, from the environment and the file system.
 */
#include "app/CommandLine.h"

#include "app/InputScript.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace dig {

namespace {
// Longest run the command line accepts: a day of game time.
constexpr double kLongestRun = 86400.0;
// A headless frame from a thousandth of a second to the longest frame a window run takes.
constexpr double kShortestFrame = 0.001;
// Equal to kLongestWallFrame in FrameClock.cpp; the two are separate constants, so a change to one
// has to be made in the other.
constexpr double kLongestFrame = 0.1;
// Reads the whole text as a finite number; nan, inf and numbers too large for a double are refused.
std::optional<double> finiteNumber(const std::string& text) {
    // strtod consumes nothing from an empty text, so the end check below would pass and give 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so a leftover ERANGE would refuse
    // a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be used up: "1.5s" stops at the s and is refused, and "1e999" sets
    // ERANGE.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Checks a number of seconds before CLI11 converts it (its own range check lets nan through).
CLI::Validator secondsIn(double lo, double hi) {
    const std::string wanted = fmt::format("a number of seconds from {} to {}", lo, hi);
    // CLI11 takes an empty string as accepted and anything else as the error message. The limits
    // are captured by value because the validator outlives this call.
    return CLI::Validator(
        [lo, hi, wanted](std::string& text) -> std::string {
            const auto v = finiteNumber(text);
            if (v && *v >= lo && *v <= hi) return {};
            return fmt::format("{} is not {}", text, wanted);
        },
        fmt::format("SECONDS in [{}, {}]", lo, hi));
}

// Reads "WxH" (whole numbers, nothing else) within the window limits.
std::optional<std::pair<int, int>> windowSize(const std::string& text) {
    const size_t x = text.find('x');
    // Each side has one to five characters, so the largest number whole() can build is 99999, far
    // inside an int.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 || text.size() - x - 1 > 5)
        return std::nullopt;
    auto whole = [](std::string_view digits) {
        int v = 0;
        for (const char c : digits) {
            // -1 lies below both minimum sizes, so the range test refuses it. A second x ends here
            // too: "1280x720x2" leaves "720x2" as the height.
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    const int w = whole(std::string_view(text).substr(0, x)), h = whole(std::string_view(text).substr(x + 1));
    if (w < kNarrowestWindow || w > kWidestWindow || h < kLowestWindow || h > kTallestWindow)
        return std::nullopt;
    return std::pair{w, h};
}
} // namespace

// Options write straight into out, so after a refusal it may be partly filled; the caller should
// leave with the returned status. No value means the run goes on.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Dig Site: a construction-machine game for young children"};
    app.add_flag("--headless", out.headless, "run without a window or audio device");
    app.add_flag("--check", out.check, "validate every scene and prefab and list unset references");
    app.add_option("--assets", out.assets, "assets folder (scenes/, prefabs/)");
    app.add_option("--data-dir", out.dataDir, "where the saved progress lives");
    app.add_option("--scene", out.scene, "start at this scene instead of the first in build order");
    app.add_option("--run-for", out.runFor,
                   "stop after this many seconds of play (frames times the frame time; headless default 10)")
        ->check(secondsIn(0.0, kLongestRun));
    // fixedDt holds 1/60 even when the option is absent, so the each() callback sets a flag that
    // tells a given 1/60 from the default.
    app.add_option("--fixed-dt", out.fixedDt,
                   "game time per frame, seconds (headless default 1/60; a window without it follows the clock)")
        ->check(secondsIn(kShortestFrame, kLongestFrame))
        ->each([&out](const std::string&) { out.fixedFrames = true; });
    app.add_option("--input", out.input, "input script (JSON) to replay")->check(CLI::ExistingFile);
    app.add_option("--log", out.log, "also write the log to this file");
    app.add_flag("--log-times", out.logTimes, "prefix each log line with the game time");
    app.add_option("--dump-state", out.dumpState, "write every object's state as JSON at the end");
    // The option is kept so that count() can tell a given "--seed 1" from the default 1 after
    // parsing.
    auto* seed = app.add_option("--seed", out.seed, "random seed");
    app.add_option_function<std::string>(
        "--record",
        [&out](const std::string& text) {
            // Like a screenshot: only into a folder that exists.
            const std::filesystem::path file(text);
            // With an error code the folder checks answer false on a failure instead of throwing.
            std::error_code ec;
            // A bare "run.json" has an empty parent path and is looked for in "."; "runs/" has no
            // file name and is refused.
            if (file.filename().empty() ||
                !std::filesystem::is_directory(file.has_parent_path() ? file.parent_path() : ".", ec) ||
                std::filesystem::is_directory(file, ec))
                throw CLI::ValidationError("--record", fmt::format("{} is not a file in a folder that exists", text));
            out.record = file;
        },
        "FILE: write what the player does as an input script that replays the run (with --headless --input)");
    app.add_flag("--ad-placeholders", out.adPlaceholders, "draw labelled boxes where advertising would go");
    auto* windowOption = app.add_option_function<std::string>(
           "--window-size",
           [&out](const std::string& text) {
               const auto size = windowSize(text);
               if (!size)
                   throw CLI::ValidationError("--window-size",
                                              fmt::format("{} is not WIDTHxHEIGHT from {}x{} to {}x{}", text,
                                                          kNarrowestWindow, kLowestWindow, kWidestWindow,
                                                          kTallestWindow));
               out.windowWidth = size->first;
               out.windowHeight = size->second;
           },
           "WxH: open the window at this size in screen points (default 1280x720)")
        ->allow_extra_args(false);
    auto* shot = app.add_option_function<std::vector<std::string>>(
        "--screenshot-at",
        [&out](const std::vector<std::string>& v) {
            // Repeated options arrive as one flat list: two screenshots give four entries, read as
            // pairs at 0 and 2.
            if (v.size() % 2 != 0)
                throw CLI::ValidationError("--screenshot-at", "needs SECONDS FILE, a file after every time");
            for (size_t i = 0; i < v.size(); i += 2) {
                const auto at = finiteNumber(v[i]);
                if (!at || *at < 0.0 || *at > kLongestRun)
                    throw CLI::ValidationError(
                        "--screenshot-at",
                        fmt::format("{} is not a number of seconds from 0 to {}", v[i], kLongestRun));
                // Pictures go only into a folder that exists; none is made for them.
                const std::filesystem::path file(v[i + 1]);
                std::error_code ec;
                if (file.filename().empty() ||
                    !std::filesystem::is_directory(file.has_parent_path() ? file.parent_path() : ".", ec))
                    throw CLI::ValidationError(
                        "--screenshot-at", fmt::format("{} is not a file in a folder that exists", v[i + 1]));
                out.screenshots.emplace_back(*at, file);
            }
        },
        "SECONDS FILE: save a screenshot (window runs; repeatable)");
    // TakeAll gathers the values of every repeat for one callback, while each use of the option
    // takes two.
    shot->expected(2)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error and returns CLI11's own code, which is 0 for help.
        const int code = app.exit(e);
        // Help is a success; every refused command line leaves with the same status as refused data.
        return code == 0 ? 0 : 2;
    }
    // A recording replays with the seed it was made with, unless the command line names another.
    if (seed->count() == 0 && !out.input.empty())
        if (const auto recorded = InputScript::recordedSeed(out.input)) out.seed = *recorded;
    // And at the window size it was played at (a recording made before sizes were kept plays at the default).
    if (windowOption->count() == 0 && !out.input.empty())
        if (const auto recorded = InputScript::recordedWindow(out.input)) {
            out.windowWidth = recorded->x;
            out.windowHeight = recorded->y;
        }
    return std::nullopt;
}

// A folder counts as the assets only if it holds scenes/build.json. For a binary in /usr/bin the
// order is /usr/share/digsite/assets, /usr/bin/assets, then the source folder compiled in.
std::filesystem::path defaultAssetsDir(const char* argv0) {
    std::error_code ec;
    // Resolves links to the real binary; where this fails, the folder part of argv[0] stands in.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    const auto base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    const auto installed = base.parent_path() / "share" / "digsite" / "assets";
    if (std::filesystem::exists(installed / "scenes" / "build.json")) return installed;
    const auto beside = base / "assets";
    if (std::filesystem::exists(beside / "scenes" / "build.json")) return beside;
    return DIGSITE_SOURCE_ASSETS;
}

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "digsite";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "digsite";
    // With neither variable set the folder is relative, so progress depends on the directory the
    // game starts in.
    return std::filesystem::path(".digsite");
}

} // namespace dig
