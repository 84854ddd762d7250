#pragma once
#include <string>
#include <string_view>

namespace dig {

/// Longest stretch of a data string that a message quotes; longer ones are cut and end in "...".
inline constexpr size_t kQuotedTextLength = 80;

/// A string from a data file as a message shows it: in double quotes, with quotes, backslashes and control
/// characters escaped ("\n", "\u0000"), cut after `longest` bytes (never inside a UTF-8 character).
[[nodiscard]] std::string quoteText(std::string_view text, size_t longest = kQuotedTextLength);

/// Message text made safe to print on one line: control characters escaped as in quoteText, quotes left as
/// they are, cut after `longest` bytes.
[[nodiscard]] std::string printableText(std::string_view text, size_t longest);

/// A JSON pointer safe to print: each segment as printableText, cut after kQuotedTextLength bytes, so every
/// segment still shows.
[[nodiscard]] std::string printablePointer(std::string_view pointer);

} // namespace dig
