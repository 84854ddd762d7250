/*
 * Checks the sprite atlas from three sides: the names it knows, the pictures in its cells, and the
 * file it is saved to. A default-constructed SpriteSheet paints itself and serves as the
 * reference, while load returns a sheet read from disk, or null with a message. Both the baked
 * file and a freshly saved one are compared with a painted sheet, name by name and byte by byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/render/FontAtlas.h"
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
    // Names are matched with their case: "play" is known, "Play" is not.
    EXPECT_EQ(sheet.find("Play"), nullptr);
}

TEST(SpriteSheet, IconsArePaintedInTheirOwnCells) {
    const SpriteSheet sheet;
    const Pixels& atlas = sheet.atlas();
    for (const std::string& name : sheet.names()) {
        SCOPED_TRACE(name);
        const SpriteInfo* info = sheet.find(name);
        // Only icons have to keep a clear margin; sprites of other kinds are left out of the pixel
        // checks.
        if (info->kind != SpriteInfo::Kind::Icon) continue;
        // A frame's x and y are fractions of the atlas, so multiplying by its size gives the pixel
        // where the cell starts. An icon with several frames has every one checked.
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
            // A twentieth of the cell's area is the least an icon may cover; a blank or nearly
            // blank cell fails.
            EXPECT_GT(covered, SpriteSheet::kCell * SpriteSheet::kCell / 20) << name;
            EXPECT_EQ(edge, 0) << name << " touches its cell's border";
        }
    }
    EXPECT_EQ(sheet.find("hand")->frames.size(), 2u);
    EXPECT_EQ(sheet.find("grapple")->frames.size(), 2u);
}

void expectSameSheet(const SpriteSheet& a, const SpriteSheet& b) {
    // Must come first and stop the helper: the loop below looks up a's names in b and would follow
    // a null pointer if one were absent.
    ASSERT_EQ(a.names(), b.names());
    for (const std::string& name : a.names()) EXPECT_EQ(a.find(name)->frames, b.find(name)->frames) << name;
    EXPECT_EQ(a.atlas().width, b.atlas().width);
    EXPECT_EQ(a.atlas().height, b.atlas().height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print every byte of both pictures.
    EXPECT_TRUE(a.atlas().rgba == b.atlas().rgba) << "the pictures differ";
}

// The build paints the sheet once; what the game reads must be what the painter paints today.
TEST(SpriteSheet, TheBakedSheetIsWhatThePainterPaints) {
    std::string error;
    const auto baked = SpriteSheet::load(FontAtlas::findFontFolder() / SpriteSheet::kBakedFile, error);
    ASSERT_NE(baked, nullptr) << error;
    expectSameSheet(*baked, SpriteSheet());
}

TEST(SpriteSheet, ReadsBackWhatItSavedAndRefusesABrokenFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps parallel runs from sharing the folder.
    const fs::path dir = fs::temp_directory_path() / ("digsite-sheet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const SpriteSheet painted;
    std::string error;
    ASSERT_TRUE(painted.save(dir / "good.sheet", error)) << error;
    const auto again = SpriteSheet::load(dir / "good.sheet", error);
    ASSERT_NE(again, nullptr) << error;
    expectSameSheet(*again, painted);

    std::ifstream in(dir / "good.sheet", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first icon's name starts after magic, version, cell, width, height and count (4 bytes each)
    // and its own length.
    constexpr size_t firstName = 6 * 4 + 4;
    std::string renamed = good;
    // The name starts at byte 28. Changing one bit of its first byte leaves all lengths as they
    // were, so the file still reads to the end and only the name disagrees.
    renamed[firstName] = static_cast<char>(renamed[firstName] ^ 0x20);
    std::string otherCell = good;
    // Magic and version fill bytes 0 to 7, so byte 8 is the first of the cell size.
    otherCell[8] = static_cast<char>(otherCell[8] + 1);
    // Each case breaks one thing and expects its own message. A cut after 10 bytes leaves the
    // magic whole, so it counts as cut short, while an empty file has no magic and is not a sheet
    // at all.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a sprite sheet"},
        {"another kind of file", "DSFA" + good.substr(4), "not a sprite sheet"},
        {"cut in the header", good.substr(0, 10), "cut short"},
        {"cut in the pictures", good.substr(0, good.size() - 1), "cut short"},
        {"longer", good + "x", "extra bytes at the end"},
        {"another cell size", otherCell, "another layout"},
        {"another catalogue", renamed, "another catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // load opens the file. Truncating removes the previous case's content.
        std::ofstream(dir / "bad.sheet", std::ios::binary | std::ios::trunc) << c.bytes;
        // Otherwise a message left from the case before could satisfy the search below.
        error.clear();
        EXPECT_EQ(SpriteSheet::load(dir / "bad.sheet", error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(SpriteSheet::load(dir / "missing.sheet", error), nullptr);
    fs::remove_all(dir);
}

} // namespace
} // namespace dig
