/*
 * Turns a file name from the data into a real path inside the assets folder, or into the reason it
 * is refused. The name is judged as text first; then folder and file are resolved through
 * canonical() and compared, and the file's type is asked last. The first check that fails decides
 * the fault, which expectedInstead puts into words for a message.
 */
#include "platform/data/AssetFile.h"

#include <system_error>

namespace dig {

namespace fs = std::filesystem;

namespace {
// True when `inner` is `outer` or lies below it (both already canonical).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    // Whole path parts are compared, not characters, so /data/assets2 does not count as lying
    // inside /data/assets.
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

AssetFile fault(AssetFileFault f) {
    return {{}, f};
}
} // namespace

AssetFile resolveAssetFile(const fs::path& assets, std::string_view relative) {
    if (relative.empty()) return fault(AssetFileFault::Empty);
    const fs::path rel{std::string(relative)};
    if (rel.has_root_name() || rel.has_root_directory()) return fault(AssetFileFault::Absolute);
    for (const fs::path& part : rel)
        if (part == "..") return fault(AssetFileFault::ParentStep);
    std::error_code ec;
    const fs::path base = fs::canonical(assets, ec);
    if (ec) return fault(AssetFileFault::Missing);
    // canonical() fails on a path that does not exist, so a link to nothing also ends as Missing;
    // the containment test below needs the links already followed.
    const fs::path real = fs::canonical(base / rel, ec);
    if (ec) return fault(AssetFileFault::Missing);
    if (!isWithin(real, base)) return fault(AssetFileFault::LeavesAssets);
    // Only a status check: a pipe is never opened, so it cannot block the game.
    if (!fs::is_regular_file(real, ec)) return fault(AssetFileFault::NotRegular);
    return {real, AssetFileFault::None};
}

std::string_view expectedInstead(AssetFileFault f) {
    switch (f) {
    case AssetFileFault::None:
        return "";
    case AssetFileFault::Empty:
        return "a file name";
    case AssetFileFault::Absolute:
        return "a path inside the assets folder (not an absolute path)";
    case AssetFileFault::ParentStep:
        return "a path inside the assets folder (no \"..\")";
    case AssetFileFault::Missing:
        return "an existing file";
    case AssetFileFault::LeavesAssets:
        return "a file inside the assets folder (not a link leading out of it)";
    case AssetFileFault::NotRegular:
        return "a regular file (not a folder, pipe or device)";
    }
    return "";
}

} // namespace dig
