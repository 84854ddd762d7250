#pragma once
#include <filesystem>

#include "platform/core/fwd.h"

namespace dig {

/// Checks the build order, every scene under scenes/ and every prefab under prefabs/ of an assets folder,
/// and writes one line per reference a scene leaves empty ("file: object path Component.field ...").
/// Returns 0 when every file loads, 2 when one does not (its error is written too).
[[nodiscard]] int checkAssets(const std::filesystem::path& assetsDir, Log& log);

} // namespace dig
