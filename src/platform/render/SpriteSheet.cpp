/*
 * Paints the icon catalogue into one RGBA atlas and keeps a table from sprite name to drawing kind
 * and atlas rectangles. Shapes enter the table without pixels; icons get one cell per picture,
 * filled row by row in catalogue order. Lookups only read the table, so a pointer from find stays
 * valid while the sheet lives.
 */
#include "platform/render/SpriteSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpritePainter.h"

namespace dig {

namespace {
constexpr int kColumns = 8;
// A dark rim around every icon keeps a white icon readable on a light button.
constexpr float kRimWidth = 0.07f;
constexpr float kRimAlpha = 0.4f;

void paintCell(Pixels& atlas, int cx, int cy, const IconShape& shape, bool shaded) {
    const float unitsPerPixel = 2.0f / static_cast<float>(SpriteSheet::kCell);
    for (int y = 0; y < SpriteSheet::kCell; ++y) {
        for (int x = 0; x < SpriteSheet::kCell; ++x) {
            // Samples at pixel centres. Row 0 is the top of the atlas, while y points up in the
            // shapes.
            const glm::vec2 p((static_cast<float>(x) + 0.5f) * unitsPerPixel - 1.0f,
                              1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel);
            const float d = shape(p);
            // Turns the distance into coverage over one pixel: 0.5 on the edge, full from half a
            // pixel inside.
            const float fill = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
            const float rim = std::clamp(0.5f - (d - kRimWidth) / unitsPerPixel, 0.0f, 1.0f) * kRimAlpha;
            const float alpha = fill + rim * (1.0f - fill);
            // Colour is not premultiplied: white fill over a black rim gives the grey fill /
            // alpha. On the edge fill is 0.5, alpha is 0.5 + 0.4 * 0.5 = 0.7 and light about 0.71.
            // Where alpha is 0 the division is avoided.
            float light = alpha > 0.0f ? fill / alpha : 0.0f;
            if (shaded) light *= 0.8f + 0.2f * std::clamp(0.5f + 0.6f * p.y - 0.3f * p.x, 0.0f, 1.0f);
            std::uint8_t* px = atlas.at(cx * SpriteSheet::kCell + x, cy * SpriteSheet::kCell + y);
            const auto g = static_cast<std::uint8_t>(std::lround(std::clamp(light, 0.0f, 1.0f) * 255.0f));
            px[0] = px[1] = px[2] = g;
            px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
}
} // namespace

// Leaves the atlas empty for load to fill.
SpriteSheet::SpriteSheet(Unpainted) { addShapes(); }

void SpriteSheet::addShapes() {
    using K = SpriteInfo::Kind;
    for (auto [name, kind] : {std::pair{"", K::Plain}, {"white", K::Plain}, {"rounded", K::Rounded},
                              {"panel", K::Panel}, {"button", K::Button}, {"circle", K::Circle}, {"ring", K::Ring},
                              {"pill", K::Pill}, {"bar", K::Pill}})
        sprites_[name] = SpriteInfo{kind, {}};
}

SpriteSheet::SpriteSheet() {
    using K = SpriteInfo::Kind;
    addShapes();
    const auto icons = iconCatalogue();
    int cells = 0;
    for (const auto& icon : icons) cells += static_cast<int>(icon.frames.size());
    // Rounds up, so 41 pictures take (41 + 7) / 8 = 6 rows.
    const int rows = (cells + kColumns - 1) / kColumns;
    atlas_.width = kColumns * kCell;
    atlas_.height = rows * kCell;
    // Zero alpha, so cells left over in the last row stay transparent.
    atlas_.rgba.assign(static_cast<size_t>(atlas_.width) * atlas_.height * 4, 0);
    int cell = 0;
    for (const auto& icon : icons) {
        SpriteInfo info{K::Icon, {}};
        for (const IconShape& frame : icon.frames) {
            const int cx = cell % kColumns, cy = cell / kColumns;
            paintCell(atlas_, cx, cy, frame, icon.shaded);
            // Half a texel in from the cell's edge so filtering never reaches the neighbour.
            const float w = static_cast<float>(atlas_.width), h = static_cast<float>(atlas_.height);
            info.frames.emplace_back((static_cast<float>(cx * kCell) + 0.5f) / w, (static_cast<float>(cy * kCell) + 0.5f) / h,
                                     (static_cast<float>((cx + 1) * kCell) - 0.5f) / w,
                                     (static_cast<float>((cy + 1) * kCell) - 0.5f) / h);
            ++cell;
        }
        sprites_[icon.name] = std::move(info);
    }
}

const SpriteInfo* SpriteSheet::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteSheet::names() const {
    std::vector<std::string> out;
    // Follows the map's order, which is sorted by name.
    for (const auto& [name, info] : sprites_) out.push_back(name);
    return out;
}

} // namespace dig
