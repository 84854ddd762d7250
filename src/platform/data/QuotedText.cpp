/*
 * Makes text fit for a one-line message by escaping control characters and cutting what is too
 * long. The public functions share escaped and differ in whether quotes and backslashes are
 * escaped too, and in whether the limit covers the whole text or each pointer segment.
 */
#include "platform/data/QuotedText.h"

#include <fmt/format.h>

namespace dig {

namespace {

constexpr std::string_view kCut = "...";

bool isUtf8Continuation(char ch) {
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

void appendEscaped(std::string& out, char ch, bool escapeQuotes) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '"':
    case '\\':
        if (escapeQuotes) out += '\\';
        out += ch;
        return;
    default:
        if (byte < 0x20 || byte == 0x7F)
            out += fmt::format("\\u{:04x}", byte);
        else
            out += ch;
    }
}

std::string escaped(std::string_view text, size_t longest, bool escapeQuotes) {
    size_t end = text.size();
    if (end > longest) {
        end = longest;
        // Moves the cut back to the start of a character. With "aé" and a limit of 2, the cut
        // falls inside the é and moves to 1, giving "a...".
        while (end > 0 && isUtf8Continuation(text[end]))
            --end;
    }
    std::string out;
    out.reserve(end + 8);
    for (size_t i = 0; i < end; ++i)
        appendEscaped(out, text[i], escapeQuotes);
    if (end < text.size()) out += kCut;
    return out;
}

} // namespace

std::string quoteText(std::string_view text, size_t longest) {
    return '"' + escaped(text, longest, true) + '"';
}

std::string printableText(std::string_view text, size_t longest) {
    return escaped(text, longest, false);
}

std::string printablePointer(std::string_view pointer) {
    std::string out;
    size_t start = 0;
    // Equality is allowed so that an empty last segment gets its turn: "/a/" comes out as "/a/".
    while (start <= pointer.size()) {
        const size_t slash = pointer.find('/', start);
        const size_t end = slash == std::string_view::npos ? pointer.size() : slash;
        out += escaped(pointer.substr(start, end - start), kQuotedTextLength, false);
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

} // namespace dig
