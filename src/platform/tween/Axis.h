#pragma once
#include <cstdint>

namespace dig {

/// One coordinate axis, for tweens of a single component of a position or scale.
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

} // namespace dig
