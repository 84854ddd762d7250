/*
 * Counts and cuts UTF-8 text by the characters a reader sees. countVisible and prefixBytes walk
 * the bytes the same way, asking tagLengthAt at each position whether to jump over a whole tag, so
 * a count from one is a valid limit for the other when richText matches.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/data/Reflect.h"

namespace dig {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a character of several
// bytes once, at its lead byte.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }
} // namespace

void Text::setAlpha(float a) { color.a = std::clamp(a, 0.0f, 1.0f); }

// A tag is "<name>", "</name>" or "<name=value>" with a name of letters; anything else that starts with
// '<' (as in "2 < 3") is ordinary text.
std::size_t Text::tagLengthAt(std::string_view s, std::size_t at) {
    if (at >= s.size() || s[at] != '<') return 0;
    std::size_t i = at + 1;
    if (i < s.size() && s[i] == '/') ++i;
    const std::size_t nameStart = i;
    while (i < s.size() && isNameChar(s[i])) ++i;
    // An empty name or text that ends before the tag closes makes the '<' ordinary text.
    if (i == nameStart || i >= s.size()) return 0;
    if (s[i] == '=') {
        ++i;
        while (i < s.size() && s[i] != '>' && s[i] != '<' && s[i] != '\n') ++i;
        if (i >= s.size()) return 0;
    }
    return s[i] == '>' ? i + 1 - at : 0;
}

int Text::countVisible(std::string_view s, bool richText) {
    int count = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t tag = richText ? tagLengthAt(s, i) : 0) {
            i += tag;
            continue;
        }
        if (!isContinuationByte(s[i])) ++count;
        ++i;
    }
    return count;
}

std::size_t Text::prefixBytes(std::string_view s, int count, bool richText) {
    if (count <= 0) return 0;
    int seen = 0;
    std::size_t i = 0;
    // The loop runs on past the last counted character to take in its continuation bytes and
    // closing tags: for "<b>Hi</b> x" and count 2 it passes "</b>" and stops at the space,
    // returning 9.
    while (i < s.size()) {
        if (const std::size_t tag = richText ? tagLengthAt(s, i) : 0) {
            if (seen == count && s[i + 1] != '/') break; // an opening tag belongs to what comes next
            i += tag;
            continue;
        }
        if (!isContinuationByte(s[i])) {
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return i;
}

DIG_REGISTER_TYPE(Text, t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("visibleCharacters", &Text::visibleCharacters);
    t.field("richText", &Text::richText);
}

} // namespace dig
