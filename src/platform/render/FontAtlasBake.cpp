// Baking the atlas from the font files (done at build time by the atlas tool).
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace dig {

namespace {

// stb_truetype does not copy the font: info keeps a pointer into data, so the bytes must stay
// unchanged and alive while info is in use.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Gives 95 ASCII characters, 96 from Latin-1 and 15 symbols, 206 for each face. The gap from 127
// to 159 holds control codes. The first range includes '?', which load() insists on.
std::vector<std::uint32_t> bakedCodePoints() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) out.push_back(c);
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                            0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u})
        out.push_back(c);
    return out;
}

bool readFace(const std::filesystem::path& file, Face& face, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return false;
    }
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test guards the stb calls, which read the header without knowing the buffer's
    // length.
    if (face.data.empty() ||
        !stbtt_InitFont(&face.info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    // Factor from font units to pixels that makes ascent minus descent 48 pixels high.
    face.scale = stbtt_ScaleForPixelHeight(&face.info, FontAtlas::kBakeSize);
    return true;
}

} // namespace

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                           std::string& error) {
    Face faces[2];
    if (!readFace(regular, faces[0], error) || !readFace(bold, faces[1], error)) return nullptr;
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());

    int ascent = 0, descent = 0, gap = 0;
    // The regular face sets the line metrics for both faces. Descent is normally negative, so
    // subtracting it adds height: 800, -200 and a gap of 90 make 1090 units, and at a scale of
    // 0.048 that is 52.32 pixels.
    stbtt_GetFontVMetrics(&faces[0].info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * faces[0].scale;
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * faces[0].scale;

    atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // Glyphs are packed left to right in rows, one empty pixel apart so that filtering does not
    // mix neighbours. The pen is not reset between faces, so bold carries on where regular stops.
    int penX = 1, penY = 1, rowHeight = 0;
    // 180 / 6 = 30 steps per pixel: the value reaches 0 six pixels outside the outline and
    // saturates at 255 two and a half pixels inside. distancePerPixel() is this same slope divided
    // by 255.
    const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
    const std::vector<std::uint32_t> codePoints = bakedCodePoints();
    for (int b = 0; b < 2; ++b) {
        Face& face = faces[b];
        for (std::uint32_t cp : codePoints) {
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(cp), kPadding,
                                                       static_cast<unsigned char>(kOnEdge), pixelDistScale, &w, &h,
                                                       &xoff, &yoff);
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &advance, &lsb);
            Glyph g;
            g.advance = static_cast<float>(advance) * face.scale;
            // A character without an outline, such as the space, has no bitmap but still needs an
            // entry for its advance.
            if (sdf && w > 0 && h > 0) {
                // With the pen at 1000, a glyph 30 wide would need 1031 of 1024 pixels, so it
                // starts a new row below the tallest glyph of this one.
                if (penX + w + 1 > kAtlasSize) {
                    penX = 1;
                    penY += rowHeight + 1;
                    rowHeight = 0;
                }
                if (penY + h + 1 > kAtlasSize) {
                    // The normal release further down is not reached on this early return.
                    stbtt_FreeSDF(sdf, nullptr);
                    error = "the glyph atlas is full";
                    return nullptr;
                }
                for (int y = 0; y < h; ++y)
                    std::copy_n(sdf + static_cast<ptrdiff_t>(y) * w, w,
                                atlas->pixels_.begin() + static_cast<ptrdiff_t>(penY + y) * kAtlasSize + penX);
                const float s = static_cast<float>(kAtlasSize);
                g.uv = {static_cast<float>(penX) / s, static_cast<float>(penY) / s, static_cast<float>(penX + w) / s,
                        static_cast<float>(penY + h) / s};
                // stb's offsets and sizes already include the padding, so the quad covers the
                // distance field and not just the letter.
                g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
                g.size = {static_cast<float>(w), static_cast<float>(h)};
                penX += w + 1;
                rowHeight = std::max(rowHeight, h);
            }
            if (sdf) stbtt_FreeSDF(sdf, nullptr);
            atlas->glyphs_[b].emplace(cp, g);
        }
        // Kerning between every two baked letters, kept only where it is not zero.
        std::vector<int> index;
        // Looking up the glyph indices once spares the 206 × 206 = 42,436 pairs below a search of
        // the character map each.
        for (std::uint32_t cp : codePoints) index.push_back(stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)));
        for (size_t i = 0; i < codePoints.size(); ++i)
            for (size_t j = 0; j < codePoints.size(); ++j)
                if (const int k = stbtt_GetGlyphKernAdvance(&face.info, index[i], index[j]); k != 0)
                    atlas->kerning_[b].emplace(pairKey(codePoints[i], codePoints[j]),
                                               static_cast<float>(k) * face.scale);
    }
    return atlas;
}

} // namespace dig
