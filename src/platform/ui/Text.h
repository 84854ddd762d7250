#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace dig {

/// A line or block of text on the user interface. With rich text on, markup tags such as <b>, </color> or
/// <color=#ff0000> style the text and are not shown as characters.
class Text : public Component {
public:
    std::string text;
    float fontSize = 14.0f;           ///< canvas units
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f}; ///< RGBA, each 0..1; the alpha is color.a
    int alignment = 0;                ///< 0..8: rows top, middle, bottom; columns left, centre, right
    int visibleCharacters = -1;       ///< how many characters are drawn; -1 draws all
    bool richText = true;

    /// Replaces the text (markup included); keeps the storage it has when the new text fits.
    void setText(std::string_view s) { text.assign(s.data(), s.size()); }
    /// Opacity 0..1 (clamped).
    void setAlpha(float a);
    [[nodiscard]] float alpha() const { return color.a; }

    /// Characters of `s` a reader sees: UTF-8 code points, markup tags not counted when `richText`.
    [[nodiscard]] static int countVisible(std::string_view s, bool richText = true);
    /// Bytes of `s` that hold its first `count` visible characters, with the closing tags that follow
    /// them directly (so a styled word revealed to its end is closed).
    [[nodiscard]] static std::size_t prefixBytes(std::string_view s, int count, bool richText = true);
    /// Length in bytes of the markup tag that starts at `at`, or 0 when no tag starts there.
    [[nodiscard]] static std::size_t tagLengthAt(std::string_view s, std::size_t at);
};

} // namespace dig
