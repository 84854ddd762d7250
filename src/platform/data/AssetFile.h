#pragma once
#include <filesystem>
#include <string_view>

namespace dig {

/// Why a file named by the data cannot be opened.
enum class AssetFileFault { None, Empty, Absolute, ParentStep, Missing, LeavesAssets, NotRegular };

/// A file named by the data, found inside the assets folder.
struct AssetFile {
    std::filesystem::path path; ///< where it really is, every link followed (empty on a fault)
    AssetFileFault fault = AssetFileFault::None;
    explicit operator bool() const { return fault == AssetFileFault::None; }
};

/// Finds `relative` (as written in the data) inside `assets`. The name must be relative without "..", and
/// where it leads, every link followed, must be a regular file inside the assets folder: a link cannot lead
/// data out of it, and a pipe or device named as a file is never opened.
[[nodiscard]] AssetFile resolveAssetFile(const std::filesystem::path& assets, std::string_view relative);

/// What the data should have named instead, for messages: "a regular file (...)" and the like.
[[nodiscard]] std::string_view expectedInstead(AssetFileFault fault);

} // namespace dig
