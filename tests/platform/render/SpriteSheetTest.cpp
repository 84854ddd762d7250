#include <gtest/gtest.h>

#include "platform/render/SpriteSheet.h"

namespace dig {
namespace {

// The names scene data may use; the sheet must know each of them.
TEST(SpriteSheet, KnowsEveryDocumentedName) {
    const SpriteSheet sheet;
    for (const char* name : {"", "white", "rounded", "panel", "button", "circle", "ring", "pill", "bar", "play",
                             "pause", "home", "replay", "next", "back", "arrowUp", "arrowDown", "arrowLeft",
                             "arrowRight", "rotateLeft", "rotateRight", "lock", "star", "starEmpty", "check", "cross",
                             "gear", "info", "exit", "shield", "trophy", "plus", "minus", "knob", "joystickBase",
                             "hand", "grapple", "simple", "speaker", "speakerOff", "excavator", "dumpTruck",
                             "mobileCrane", "frontLoader", "bulldozer", "mixerTruck"})
        EXPECT_NE(sheet.find(name), nullptr) << name;
    EXPECT_EQ(sheet.find("Play"), nullptr);
}

TEST(SpriteSheet, IconsArePaintedInTheirOwnCells) {
    const SpriteSheet sheet;
    const Pixels& atlas = sheet.atlas();
    for (const std::string& name : sheet.names()) {
        SCOPED_TRACE(name);
        const SpriteInfo* info = sheet.find(name);
        if (info->kind != SpriteInfo::Kind::Icon) continue;
        for (const glm::vec4& uv : info->frames) {
            // Count covered pixels inside the cell: every icon shows something, and leaves a margin clear.
            const int x0 = static_cast<int>(uv.x * static_cast<float>(atlas.width));
            const int y0 = static_cast<int>(uv.y * static_cast<float>(atlas.height));
            int covered = 0, edge = 0;
            for (int y = 0; y < SpriteSheet::kCell; ++y)
                for (int x = 0; x < SpriteSheet::kCell; ++x) {
                    const bool on = atlas.at(x0 + x, y0 + y)[3] > 128;
                    covered += on;
                    if (on && (x == 0 || y == 0 || x == SpriteSheet::kCell - 1 || y == SpriteSheet::kCell - 1)) ++edge;
                }
            EXPECT_GT(covered, SpriteSheet::kCell * SpriteSheet::kCell / 20) << name;
            EXPECT_EQ(edge, 0) << name << " touches its cell's border";
        }
    }
    EXPECT_EQ(sheet.find("hand")->frames.size(), 2u);
    EXPECT_EQ(sheet.find("grapple")->frames.size(), 2u);
}

} // namespace
} // namespace dig
