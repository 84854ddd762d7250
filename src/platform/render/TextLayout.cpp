/*
 * Turns a tagged UTF-8 string into glyph quads placed in a rectangle. layoutText works in three
 * passes: it decodes letters and gives each the style on top of a stack that applyTag pushes and
 * pops, then splits the letters into index ranges that are lines, then walks the lines from the
 * top down to place glyphs. Glyph metrics are in bake pixels, so each one is multiplied by letter
 * size / kBakeSize to reach canvas units. parseColor serves the colour tags and can also be called
 * alone.
 */
#include "platform/render/TextLayout.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/ui/Text.h"

namespace dig {

namespace {
struct Letter {
    std::uint32_t cp = 0;
    bool bold = false;
    float size = 14.0f;
    glm::vec4 color{1.0f};
};

// Needs i < s.size() and moves i past the bytes it used, at least one, so the caller's loop always
// ends. The lead byte gives the count of following bytes, and each of those adds six bits: E2 82
// AC starts as 2, becomes 130, then 8364 (U+20AC). A sequence cut off by the end of the text stops
// early.
std::uint32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = c;
    if (c >= 0xF0) extra = 3, cp = c & 0x07u;
    else if (c >= 0xE0) extra = 2, cp = c & 0x0Fu;
    else if (c >= 0xC0) extra = 1, cp = c & 0x1Fu;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    return cp;
}

// Applies one tag ("<b>", "</color>", "<size=20>") to the style stack.
void applyTag(std::string_view tag, std::vector<Letter>& stack, float baseSize) {
    // The tag must come with both angle brackets, which are stripped here.
    std::string_view body = tag.substr(1, tag.size() - 2);
    const bool closing = !body.empty() && body[0] == '/';
    if (closing) {
        // A closing tag drops the newest style whatever its name. The bottom entry, the base
        // style, is never popped, so stack.back() stays valid even with surplus closing tags.
        if (stack.size() > 1) stack.pop_back();
        return;
    }
    Letter next = stack.back();
    const auto eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    if (name == "b") next.bold = true;
    else if (name == "color") {
        glm::vec4 c;
        // An unreadable colour keeps the inherited one.
        if (parseColor(value, c)) next.color = c;
    } else if (name == "size") {
        float v = 0.0f;
        const std::string text(value);
        // std::stof throws when there is no number or it is out of range. That ends as 0 and, like
        // a negative size, selects the base size.
        try {
            v = std::stof(text);
        } catch (...) {
            v = 0.0f;
        }
        if (v > 0.0f) next.size = v;
        else next.size = baseSize;
    }
    // Pushed even for an unknown tag or a bad value, so that the matching closing tag has its own
    // entry to remove.
    stack.push_back(next);
}
} // namespace

// Writes `out` only on success; a failed parse leaves the caller's value as it was.
bool parseColor(std::string_view t, glm::vec4& out) {
    struct Named {
        const char* name;
        glm::vec4 c;
    };
    static const Named named[] = {{"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
                                  {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                  {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}}};
    if (!t.empty() && t[0] != '#') {
        for (const Named& n : named)
            if (t == n.name) return out = n.c, true;
        return false;
    }
    t.remove_prefix(1);
    auto hex = [&](size_t at, size_t len, float& v) {
        unsigned x = 0;
        auto r = std::from_chars(t.data() + at, t.data() + at + len, x, 16);
        // from_chars stops at the first character that is not a hex digit, so the end pointer is
        // checked too: "1g" would otherwise pass as 1.
        if (r.ec != std::errc() || r.ptr != t.data() + at + len) return false;
        // One digit spans 0..15 and two span 0..255, so "#f80" gives 1, 0.533, 0.
        v = static_cast<float>(x) / (len == 1 ? 15.0f : 255.0f);
        return true;
    };
    // Alpha starts at 1 and only the eight-digit form replaces it.
    glm::vec4 c(1.0f);
    if (t.size() == 3) {
        for (size_t i = 0; i < 3; ++i)
            if (!hex(i, 1, c[static_cast<int>(i)])) return false;
    } else if (t.size() == 6 || t.size() == 8) {
        for (size_t i = 0; i < t.size() / 2; ++i)
            if (!hex(i * 2, 2, c[static_cast<int>(i)])) return false;
    } else {
        return false;
    }
    out = c;
    return true;
}

std::vector<PlacedGlyph> layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style,
                                    glm::vec2 rectMin, glm::vec2 rectMax) {
    // 1. Letters with their style, tags removed, cut after the visible count.
    std::vector<Letter> letters;
    std::vector<Letter> stack{{0, false, style.fontSize, style.color}};
    int visible = 0;
    for (size_t i = 0; i < text.size();) {
        if (style.richText) {
            // A length of 0 means no tag starts here, and the character is kept as ordinary text.
            if (const size_t tag = Text::tagLengthAt(text, i)) {
                applyTag(text.substr(i, tag), stack, style.fontSize);
                i += tag;
                continue;
            }
        }
        // A negative limit means no cut. Spaces and newlines count towards it, tags do not.
        if (style.visibleCharacters >= 0 && visible >= style.visibleCharacters) break;
        Letter l = stack.back();
        l.cp = decodeUtf8(text, i);
        ++visible;
        letters.push_back(l);
    }

    // 2. Lines: break at newlines, and at the last space before the width runs out.
    const float width = rectMax.x - rectMin.x;
    const float bake = FontAtlas::kBakeSize;
    auto advanceOf = [&](const Letter& l) { return font.glyph(l.cp, l.bold).advance * l.size / bake; };
    struct Line {
        size_t begin, end; // letters [begin, end)
        float width;
        float height;      // tallest letter size on the line
    };
    std::vector<Line> lines;
    size_t start = 0;
    // Using <= lets empty text, or text ending in a newline, still produce a last empty line:
    // "a\n" gives the ranges [0,1) and [2,2).
    while (start <= letters.size()) {
        // The base font size is the least height of a line, even if its letters are smaller.
        float x = 0.0f, height = style.fontSize;
        size_t i = start, lastSpace = std::string::npos;
        float widthAtSpace = 0.0f;
        bool newline = false;
        for (; i < letters.size(); ++i) {
            if (letters[i].cp == '\n') {
                newline = true;
                break;
            }
            const float a = advanceOf(letters[i]);
            // i > start keeps at least one letter on a line, so a rectangle narrower than a letter
            // cannot stall the loop. A space never causes a break. With advances of 10 and a width
            // of 80, "hello world" overflows at 'r' (80 + 10), giving a line [0,5) of width 50 and
            // a restart at 6.
            if (style.wrap && x + a > width && i > start && letters[i].cp != ' ') {
                if (lastSpace != std::string::npos) {
                    lines.push_back({start, lastSpace, widthAtSpace, height});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, x, height});
                    start = i;
                }
                goto nextLine;
            }
            if (letters[i].cp == ' ') {
                lastSpace = i;
                // Measured before the space is added, so the space at a break does not shift
                // centred or right-aligned lines.
                widthAtSpace = x;
            }
            x += a;
            height = std::max(height, letters[i].size);
        }
        lines.push_back({start, i, x, height});
        if (!newline) break;
        start = i + 1;
    nextLine:;
    }

    // 3. Place the lines by the alignment.
    const int row = style.alignment / 3, column = style.alignment % 3;
    float total = 0.0f;
    for (const Line& l : lines) total += l.height * font.lineHeight() / bake;
    float top = rectMax.y;
    // y points up, so the block's top lies half its height above the middle of the rectangle.
    if (row == 1) top = (rectMin.y + rectMax.y) * 0.5f + total * 0.5f;
    else if (row == 2) top = rectMin.y + total;
    std::vector<PlacedGlyph> out;
    float lineTop = top;
    for (const Line& l : lines) {
        const float k = l.height / bake;
        const float baseline = lineTop - font.ascent() * k;
        float x = rectMin.x;
        if (column == 1) x = (rectMin.x + rectMax.x) * 0.5f - l.width * 0.5f;
        else if (column == 2) x = rectMax.x - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Letter& le = letters[i];
            const Glyph& g = font.glyph(le.cp, le.bold);
            const float s = le.size / bake;
            // Spaces and glyphs without width make no quad but still advance x below.
            if (g.size.x > 0.0f && le.cp != ' ') {
                PlacedGlyph p;
                // Glyph offsets run downwards from the baseline, hence the subtractions. With
                // offset.y -20, size.y 24 and s 0.5, the quad spans baseline - 2 to baseline + 10.
                p.min = {x + g.offset.x * s, baseline - (g.offset.y + g.size.y) * s};
                p.max = {x + (g.offset.x + g.size.x) * s, baseline - g.offset.y * s};
                p.uv = g.uv;
                p.color = le.color;
                p.scale = s;
                out.push_back(p);
            }
            x += g.advance * s;
            // Kerning applies only between neighbours on the same line.
            if (i + 1 < l.end) x += font.kerning(le.cp, letters[i + 1].cp, le.bold) * s;
        }
        lineTop -= l.height * font.lineHeight() / bake;
    }
    return out;
}

} // namespace dig
