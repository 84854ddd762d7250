#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace dig {

struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

namespace {
std::vector<std::uint32_t> bakedCodePoints() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) out.push_back(c);
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                            0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u})
        out.push_back(c);
    return out;
}

std::unique_ptr<FontAtlas::Face> readFace(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return nullptr;
    }
    auto face = std::make_unique<FontAtlas::Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        error = "not a TrueType font: " + file.string();
        return nullptr;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, FontAtlas::kBakeSize);
    return face;
}
} // namespace

FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::findFontFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "fonts");
        candidates.push_back(exe.parent_path().parent_path() / "fonts");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "digsite" / "fonts");
    }
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (const auto& c : candidates)
        if (std::filesystem::exists(c / "DejaVuSans.ttf")) return c;
    return candidates.back();
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                                           std::string& error) {
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->regular_ = readFace(regular, error);
    if (!atlas->regular_) return nullptr;
    atlas->bold_ = readFace(bold, error);
    if (!atlas->bold_) return nullptr;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->regular_->info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * atlas->regular_->scale;
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * atlas->regular_->scale;

    atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    int penX = 1, penY = 1, rowHeight = 0;
    const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
    for (int b = 0; b < 2; ++b) {
        Face& face = b ? *atlas->bold_ : *atlas->regular_;
        for (std::uint32_t cp : bakedCodePoints()) {
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(cp), kPadding,
                                                       static_cast<unsigned char>(kOnEdge), pixelDistScale, &w, &h,
                                                       &xoff, &yoff);
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &advance, &lsb);
            Glyph g;
            g.advance = static_cast<float>(advance) * face.scale;
            if (sdf && w > 0 && h > 0) {
                if (penX + w + 1 > kAtlasSize) {
                    penX = 1;
                    penY += rowHeight + 1;
                    rowHeight = 0;
                }
                if (penY + h + 1 > kAtlasSize) {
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
                g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
                g.size = {static_cast<float>(w), static_cast<float>(h)};
                penX += w + 1;
                rowHeight = std::max(rowHeight, h);
            }
            if (sdf) stbtt_FreeSDF(sdf, nullptr);
            atlas->glyphs_[b].emplace(cp, g);
        }
    }
    return atlas;
}

const Glyph& FontAtlas::glyph(std::uint32_t cp, bool bold) const {
    const auto& table = glyphs_[bold ? 1 : 0];
    auto it = table.find(cp);
    if (it != table.end()) return it->second;
    return table.at('?');
}

float FontAtlas::kerning(std::uint32_t a, std::uint32_t b, bool bold) const {
    const Face& face = bold ? *bold_ : *regular_;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(a), static_cast<int>(b))) *
           face.scale;
}

} // namespace dig
