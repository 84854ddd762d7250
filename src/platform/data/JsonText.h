#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace dig {

/// Deepest nesting of arrays and objects a data file may use; deeper input is refused, not recursed into.
inline constexpr size_t maxJsonDepth = 256;

/// Parses JSON text strictly: syntax errors, a key repeated within one object and nesting deeper than
/// maxJsonDepth all throw LoadError naming `file`, the JSON pointer reached and what was expected.
[[nodiscard]] nlohmann::json parseJsonText(std::string_view text, const std::string& file);

/// Escapes one key for use in a JSON pointer ("a/b" becomes "a~1b").
[[nodiscard]] std::string escapePointerSegment(std::string_view key);

} // namespace dig
