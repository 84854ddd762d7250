#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/fwd.h"

namespace dig {

/// Every object of the active and then the persistent scene, in hierarchy order (switched-off ones too):
/// path, name, tag, flags, layer, local and world position / rotation (Euler degrees) / scale, and every
/// component's type, enabled flag and registered fields. Numbers are rounded so identical runs give
/// identical text.
[[nodiscard]] nlohmann::json dumpState(Runtime& runtime);

/// Writes dumpState as indented JSON; throws LoadError when the file cannot be written.
void writeStateDump(Runtime& runtime, const std::filesystem::path& path);

} // namespace dig
