/*
 * Writes the folder's prefabs once at start-up and keeps its path in one shared place, so a target
 * can add files of its own later.
 */
#pragma once
// A temporary assets folder for a fuzz target, with prefabs that nest, switch children on and contain
// themselves; removed when the fuzzer ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// Empty until makeAssets sets it, so that call has to come before writeAsset.
inline std::filesystem::path& assets() {
    static std::filesystem::path folder;
    return folder;
}

// Creates missing parent folders and replaces earlier content, so a target can rewrite the same
// file for each input.
inline void writeAsset(const std::string& relative, const std::string& text) {
    const auto path = assets() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline void makeAssets(const char* target) {
    // The process id keeps fuzzers running side by side out of each other's folder.
    assets() = std::filesystem::temp_directory_path() /
               (std::string("digsite-fuzz-") + target + "-" + std::to_string(::getpid()));
    writeAsset("prefabs/box.json",
               R"({"root": {"name": "Box", "components": [{"type": "FuzzProbe", "target": "Lid",
        "items": ["", "/Top"]}], "children": [{"name": "Lid", "active": false}]}})");
    writeAsset("prefabs/nest.json", R"({"root": {"name": "Nest", "children": [{"prefab": "prefabs/box.json",
        "overrides": [{"path": "Lid", "active": true}]}]}})");
    writeAsset("prefabs/loop.json",
               R"({"root": {"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]}})");
    // Registered after the static path was constructed, so it runs before that path is destroyed.
    // The error code keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(assets(), ec);
    });
}

} // namespace fuzz
