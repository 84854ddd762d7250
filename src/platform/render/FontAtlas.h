#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace dig {

/// One baked glyph: where it sits in the atlas and how it stands on the baseline, in pixels of the
/// bake size (scale by fontSize / kBakeSize).
struct Glyph {
    glm::vec4 uv{0.0f};      ///< u0, v0, u1, v1 in the atlas
    glm::vec2 offset{0.0f};  ///< top-left corner from the pen position, y down
    glm::vec2 size{0.0f};    ///< bitmap size
    float advance = 0.0f;
};

/// The interface font (regular and bold) as signed-distance glyphs in one single-channel atlas, so text
/// stays sharp at every size. Latin-1 and common punctuation are baked; anything else draws as '?'.
/// Baking takes a good part of a second, so the build does it once (tools/make_font_atlas.cpp) and the game
/// only reads the result.
class FontAtlas {
public:
    static constexpr float kBakeSize = 48.0f;  ///< pixel height glyphs are baked at
    static constexpr int kPadding = 6;         ///< pixels of distance field around each glyph
    static constexpr int kOnEdge = 180;        ///< atlas value at the outline
    static constexpr int kAtlasSize = 1024;
    /// Name of the baked atlas in the font folder.
    static constexpr const char* kBakedFile = "interface-font.atlas";

    /// Bakes the glyphs of both font files; `error` says why when it returns nullptr.
    [[nodiscard]] static std::unique_ptr<FontAtlas> bake(const std::filesystem::path& regular,
                                                         const std::filesystem::path& bold, std::string& error);
    /// Reads an atlas written by save(); refuses a file of another layout, cut short or with bad counts.
    [[nodiscard]] static std::unique_ptr<FontAtlas> load(const std::filesystem::path& baked, std::string& error);
    /// Writes the atlas for load().
    [[nodiscard]] bool save(const std::filesystem::path& file, std::string& error) const;
    /// Where the baked atlas is: beside the executable, in the installed share folder, or the last guess.
    [[nodiscard]] static std::filesystem::path findFontFolder();
    ~FontAtlas();

    /// The glyph of a code point (bold or regular); '?' for one not baked.
    [[nodiscard]] const Glyph& glyph(std::uint32_t codePoint, bool bold) const;
    /// Whether a code point has a glyph of its own (else it draws as '?').
    [[nodiscard]] bool has(std::uint32_t codePoint, bool bold) const;
    /// Extra advance between two letters, bake pixels.
    [[nodiscard]] float kerning(std::uint32_t a, std::uint32_t b, bool bold) const;
    /// Baseline to the top of the tallest letters, in bake pixels.
    [[nodiscard]] float ascent() const { return ascent_; }
    /// Baseline to the next line's baseline, in bake pixels.
    [[nodiscard]] float lineHeight() const { return lineHeight_; }
    /// Change of the atlas value per bake pixel of distance.
    [[nodiscard]] static float distancePerPixel() { return static_cast<float>(kOnEdge) / kPadding / 255.0f; }
    /// The atlas, one byte per pixel, kAtlasSize × kAtlasSize, rows from the top.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    FontAtlas() = default;
    [[nodiscard]] static std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }
    std::unordered_map<std::uint32_t, Glyph> glyphs_[2];
    std::unordered_map<std::uint64_t, float> kerning_[2]; ///< only pairs that kern
    std::vector<std::uint8_t> pixels_;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
};

} // namespace dig
