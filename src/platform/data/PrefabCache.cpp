/*
 * Finds, checks and parses prefab files, keeping each parsed file under its normalised path. The
 * path is checked as text first, then looked up in the cache, and only a miss goes to the disk.
 */
#include "platform/data/PrefabCache.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Runtime.h"
#include "platform/data/AssetFile.h"
#include "platform/data/JsonText.h"
#include "platform/data/QuotedText.h"
#include "platform/data/SceneLoader.h"

namespace dig {

namespace fs = std::filesystem;

const PrefabFile& PrefabCache::get(const std::string& relative, const std::string& fromFile,
                                   const std::string& pointer) {
    const auto refuse = [&](const std::string& expected) { throw LoadError(fromFile, pointer, expected); };
    const fs::path rel(relative);
    if (relative.empty()) refuse("a prefab path such as \"prefabs/crate.json\"");
    if (std::any_of(relative.begin(), relative.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        refuse("a prefab path without control characters");
    if (rel.has_root_name() || rel.has_root_directory())
        refuse("a prefab path relative to the assets folder (not an absolute path)");
    // Checked before normalising, so "a/../b.json" is refused although it would reduce to
    // "b.json".
    for (const fs::path& part : rel)
        if (part == "..") refuse("a prefab path inside the assets folder (no \"..\")");
    // Different spellings share one entry: "prefabs/./crate.json" becomes "prefabs/crate.json".
    const std::string key = rel.lexically_normal().generic_string();
    if (auto it = files_.find(key); it != files_.end()) return *it->second;

    const fs::path& assets = runtime().config().assetsDir;
    if (assets.empty()) refuse("a runtime with an assets folder to find prefabs in");
    const fs::path full = assets / rel.lexically_normal();
    // A link inside the assets folder must not lead data out of it, nor to a pipe that would never end.
    const AssetFile found = resolveAssetFile(assets, key);
    if (found.fault == AssetFileFault::Missing || found.fault == AssetFileFault::NotRegular)
        refuse("an existing prefab file (" + quoteText(relative) + " is not one)");
    if (!found) refuse("a prefab file inside the assets folder (not a link leading out of it)");

    std::ifstream in(found.path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one goes on to the parser, which refuses
    // it under the prefab's own name.
    if (!in) refuse("a readable prefab file (" + quoteText(relative) + ")");
    auto made = std::make_unique<PrefabFile>();
    made->key = key;
    made->file = full.string();
    made->json = parseJsonText(text.str(), made->file);
    // Stored only after parsing succeeds, so a file that failed is read again on the next request.
    // Returned references stay valid as the map grows.
    return *files_.emplace(key, std::move(made)).first->second;
}

} // namespace dig
