#pragma once
#include <filesystem>

#include "platform/core/fwd.h"

namespace dig {

/// Checks the build order, every scene under scenes/ and every prefab under prefabs/ of an assets folder,
/// and writes one line per reference a scene leaves empty ("file: object path Component.field ...") unless
/// the folder's "deliberately-unset.json" lists it (see DeliberatelyUnset); entries that cover nothing are
/// named. Returns 2 when a file does not load (its error is written too), else 1 when a reference is
/// empty that the list does not name, else 0.
[[nodiscard]] int checkAssets(const std::filesystem::path& assetsDir, Log& log);

} // namespace dig
