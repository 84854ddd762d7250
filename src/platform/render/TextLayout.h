#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace dig {

class FontAtlas;

/// One letter placed on the interface, in canvas units (origin bottom-left, y up).
struct PlacedGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 uv{0.0f};
    glm::vec4 color{1.0f};
    float scale = 1.0f; ///< canvas units per bake pixel (for edge smoothing)
};

/// How a block of text is set.
struct TextStyle {
    float fontSize = 14.0f;  ///< canvas units
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int alignment = 0;       ///< 0..8: rows top, middle, bottom; columns left, centre, right
    int visibleCharacters = -1;
    bool richText = true;
    bool wrap = true;        ///< break lines at spaces to stay inside the rectangle's width
};

/// Sets text into a rectangle: rich-text tags (<b>, <color=#rrggbb[aa]> or a colour name, <size=N>,
/// their closing tags; others are hidden), word wrapping, alignment and a cut after the first visible
/// characters (a typewriter reveal).
[[nodiscard]] std::vector<PlacedGlyph> layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style,
                                                  glm::vec2 rectMin, glm::vec2 rectMax);

/// Reads one colour of a <color=...> tag: "#rgb", "#rrggbb", "#rrggbbaa" or a name ("red", "white"...).
[[nodiscard]] bool parseColor(std::string_view text, glm::vec4& out);

} // namespace dig
