/*
 * Checks the baked font atlas from three sides: it has a glyph for the characters in the scene and
 * prefab texts, it matches a fresh bake of the fonts, and damaged files are refused with a fitting
 * reason. Texts are gathered from the JSON assets by collectTexts() and split by codePoints()
 * before each character is looked up. The shipped atlas is reached through buildsAtlas(), while
 * the other tests write their own files to the temporary folder and remove them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/FontAtlas.h"

namespace dig {
namespace {

namespace fs = std::filesystem;

// Decodes UTF-8 and expects well-formed input. The lead byte tells how many bytes follow, and each
// of those adds six bits. For é, bytes C3 A9: one extra byte, 0xC3 & 0x1F = 3, then (3 << 6) |
// 0x29 = 0xE9.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i++]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        std::uint32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
        // The size check ends a sequence cut off by the end of the string instead of reading past
        // it.
        for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
        out.push_back(cp);
    }
    return out;
}

// Every string a scene or prefab holds: texts of Text components and overrides, but also lists that code
// puts on screen (the mission briefings), so all of them are checked, names and tags too.
void collectTexts(const nlohmann::json& j, std::vector<std::string>& out) {
    // Iterating an object yields its values, so keys are not collected. Numbers, booleans and null
    // fall through both branches.
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_structured())
        for (const auto& v : j) collectTexts(v, out);
}

// ASSERT macros work only in functions returning void, so a failed load is recorded here with its
// reason and null is returned. Callers must still assert before using the result.
std::unique_ptr<FontAtlas> buildsAtlas() {
    std::string error;
    auto atlas = FontAtlas::load(FontAtlas::findFontFolder() / FontAtlas::kBakedFile, error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

TEST(FontAtlas, TheBakedGlyphsCoverEveryTextOfTheScenesAndPrefabs) {
    const auto atlas = buildsAtlas();
    ASSERT_NE(atlas, nullptr);
    size_t texts = 0;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(DIGSITE_SOURCE_ASSETS) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::vector<std::string> found;
            collectTexts(nlohmann::json::parse(in), found);
            for (const std::string& text : found) {
                ++texts;
                for (std::uint32_t cp : codePoints(text)) {
                    if (cp < 32) continue; // line breaks and tabs are layout, not glyphs
                    // Both weights are required, since a text may be shown in regular or bold.
                    EXPECT_TRUE(atlas->has(cp, false) && atlas->has(cp, true))
                        << entry.path().string() << ": U+" << std::hex << cp << " in \"" << text << "\"";
                }
            }
        }
    // Guards against an empty pass: with no files found, the loops above would check nothing.
    EXPECT_GT(texts, 500u) << "the scenes should hold the game's texts";
}

// The file the build made is what baking the fonts now gives, and it reads back the same.
TEST(FontAtlas, ABakedAtlasReadsBackAsItWasBaked) {
    const fs::path fonts = FontAtlas::findFontFolder();
    std::string error;
    // This fresh bake is the reference. Comparing the reloaded copy tests save and load, and
    // comparing the built file shows whether it is out of date with the fonts or the baking code.
    const auto baked = FontAtlas::bake(fonts / "DejaVuSans.ttf", fonts / "DejaVuSans-Bold.ttf", error);
    ASSERT_NE(baked, nullptr) << error;
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("atlas-" + std::to_string(::getpid()));
    ASSERT_TRUE(baked->save(file, error)) << error;
    const auto loaded = FontAtlas::load(file, error);
    // Removed before the assertion, so that a failed load leaves no file behind.
    fs::remove(file);
    ASSERT_NE(loaded, nullptr) << error;
    const auto built = buildsAtlas();
    ASSERT_NE(built, nullptr);
    for (const FontAtlas* a : {loaded.get(), built.get()}) {
        EXPECT_EQ(a->pixels(), baked->pixels());
        EXPECT_EQ(a->lineHeight(), baked->lineHeight());
        EXPECT_EQ(a->ascent(), baked->ascent());
        for (bool bold : {false, true}) {
            // A sample of plain letters (A, g), an accented one (é) and the ellipsis, so that
            // characters beyond ASCII are compared too.
            for (std::uint32_t cp : {0x41u, 0x67u, 0xE9u, 0x2026u}) {
                EXPECT_EQ(a->glyph(cp, bold).uv, baked->glyph(cp, bold).uv);
                EXPECT_EQ(a->glyph(cp, bold).advance, baked->glyph(cp, bold).advance);
            }
            EXPECT_EQ(a->kerning('A', 'V', bold), baked->kerning('A', 'V', bold));
            // Compares addresses, so the fallback must be the very same glyph object and not just
            // an equal one.
            EXPECT_EQ(&a->glyph(0x4E2D, bold), &a->glyph('?', bold)) << "a letter not baked draws as '?'";
        }
    }
    EXPECT_LT(baked->kerning('A', 'V', false), 0.0f) << "A and V move closer";
}

TEST(FontAtlas, ADamagedAtlasFileIsRefusedWithItsReason) {
    const fs::path good = FontAtlas::findFontFolder() / FontAtlas::kBakedFile;
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes the cuts and the byte change below stay within the data.
    ASSERT_GT(bytes.size(), 1000u);
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    std::string otherSize = bytes;
    otherSize[8] = 1; // atlas size
    // Each case damages one thing and names a part of the expected message. The 12-byte cut keeps
    // the start of the file, so it must fail as cut short and not as a foreign format.
    const Case cases[] = {
        {"empty", "", "not a font atlas"},
        {"another format", "PNG..." + bytes.substr(7), "not a font atlas"},
        {"header cut", bytes.substr(0, 12), "cut short"},
        {"pixels cut", bytes.substr(0, bytes.size() - 1), "cut short"},
        {"extra bytes", bytes + "x", "extra bytes"},
        {"other layout", otherSize, "another layout"},
    };
    const fs::path file = fs::temp_directory_path() / ("atlas-bad-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before load() reads it. Truncating stops a short case from keeping the tail of a longer
        // one.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        std::string error;
        EXPECT_EQ(FontAtlas::load(file, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // With the file gone, the same path now serves as the case of a missing file.
    fs::remove(file);
    std::string error;
    EXPECT_EQ(FontAtlas::load(file, error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

} // namespace
} // namespace dig
