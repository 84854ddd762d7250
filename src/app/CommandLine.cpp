#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace dig {

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Dig Site: a construction-machine game for young children"};
    app.add_flag("--headless", out.headless, "run without a window or audio device");
    app.add_flag("--check", out.check, "validate every scene and prefab and list unset references");
    app.add_option("--assets", out.assets, "assets folder (scenes/, prefabs/)");
    app.add_option("--data-dir", out.dataDir, "where the saved progress lives");
    app.add_option("--scene", out.scene, "start at this scene instead of the first in build order");
    app.add_option("--run-for", out.runFor, "stop after this many seconds of play (frames times the frame time; headless default 10)")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", out.fixedDt, "frame time of a headless run, seconds")->check(CLI::PositiveNumber);
    app.add_option("--input", out.input, "input script (JSON) to replay")->check(CLI::ExistingFile);
    app.add_option("--log", out.log, "also write the log to this file");
    app.add_flag("--log-times", out.logTimes, "prefix each log line with the game time");
    app.add_option("--dump-state", out.dumpState, "write every object's state as JSON at the end");
    app.add_option("--seed", out.seed, "random seed");
    app.add_flag("--ad-placeholders", out.adPlaceholders, "draw labelled boxes where advertising would go");
    auto* shot = app.add_option_function<std::vector<std::string>>(
        "--screenshot-at",
        [&out](const std::vector<std::string>& v) {
            for (size_t i = 0; i + 1 < v.size(); i += 2) out.screenshots.emplace_back(std::stod(v[i]), v[i + 1]);
        },
        "SECONDS FILE: save a screenshot (window runs; repeatable)");
    shot->expected(2)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

std::filesystem::path defaultAssetsDir(const char* argv0) {
    std::error_code ec;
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
    return std::filesystem::path(".digsite");
}

} // namespace dig
