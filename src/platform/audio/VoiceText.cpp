// How a line's text is spoken and which file holds its clip: kept apart from the rest of VoiceClips so the
// build's line lister can be built on its own for another machine (the browser build).
#include <cstdint>
#include <fmt/format.h>

#include "platform/audio/VoiceClips.h"

namespace dig {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// FNV-1a: small, and the same on every machine, so the build and the game name a line's file alike.
std::uint64_t hashOf(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace

std::string VoiceClips::spokenText(std::string_view text) {
    std::string out;
    bool gap = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        if (isSpace(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

std::string VoiceClips::fileFor(std::string_view text) {
    const std::string spoken = spokenText(text);
    if (spoken.empty()) return {};
    return fmt::format("line-{:016x}.wav", hashOf(spoken));
}

} // namespace dig
