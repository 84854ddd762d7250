/*
 * Checks how layoutText turns a string into placed glyph quads, and how parseColor reads the
 * colours used in tags. The layout tests share one baked font and look only at the quads: their
 * number, corners and colours. In the layout box y grows upwards, so the first line lies near the
 * box's height and later lines have smaller values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace dig {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture. release() hands the font over to the plain static
    // pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() {
        const auto dir = FontAtlas::findFontFolder();
        std::string error;
        font = FontAtlas::load(dir / FontAtlas::kBakedFile, error).release();
        ASSERT_NE(font, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    static std::vector<PlacedGlyph> set(const std::string& text, TextStyle style, glm::vec2 size = {400, 200}) {
        return layoutText(*font, text, style, {0, 0}, size);
    }
    static inline FontAtlas* font = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheWidth) {
    TextStyle style;
    style.fontSize = 30;
    const auto glyphs = set("the big yellow digger digs the sand all day long", style, {300, 400});
    ASSERT_FALSE(glyphs.empty());
    float lowest = 1e9f;
    // A letter's quad carries the distance field's clear margin around the outline.
    const float margin = FontAtlas::kPadding * 30.0f / FontAtlas::kBakeSize + 0.5f;
    for (const PlacedGlyph& g : glyphs) {
        EXPECT_LE(g.max.x, 300.0f + margin) << "a letter spills over the right edge";
        EXPECT_GE(g.min.x, -margin);
        lowest = std::min(lowest, g.min.y);
    }
    // The text starts at the top, y = 400, so a quad reaching below 400 - 90 = 310 lies more than
    // three font sizes down.
    EXPECT_LT(lowest, 400.0f - 3 * 30.0f) << "needs three or more lines at this width";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    TextStyle style;
    style.fontSize = 40;
    // Gives the middle of the rectangle around all the quads, so it moves with the whole block and
    // not with a single letter.
    auto centreOf = [&](int alignment) {
        style.alignment = alignment;
        const auto g = set("Play", style, {400, 200});
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const PlacedGlyph& p : g) {
            lo = glm::min(lo, p.min);
            hi = glm::max(hi, p.max);
        }
        return (lo + hi) * 0.5f;
    };
    // The values used here fit a grid of three by three counted from the top left: 4 is row 1,
    // column 1, the centre, and 8 is the last row and column.
    const glm::vec2 middle = centreOf(4);
    EXPECT_NEAR(middle.x, 200.0f, 4.0f);
    EXPECT_NEAR(middle.y, 100.0f, 8.0f);
    EXPECT_LT(centreOf(0).x, 60.0f);   // top left
    EXPECT_GT(centreOf(0).y, 150.0f);
    EXPECT_GT(centreOf(8).x, 340.0f);  // bottom right
    EXPECT_LT(centreOf(8).y, 50.0f);
}

TEST_F(TextLayoutTest, RichTextTagsStyleButAreNotDrawn) {
    TextStyle style;
    style.color = {0, 0, 0, 1};
    const auto plain = set("ab", style);
    const auto tagged = set("a<color=#ff0000>b</color>", style);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0].color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(tagged[1].color, glm::vec4(1, 0, 0, 1));
    style.richText = false;
    // As ordinary text "a<b>c" has five characters to draw; with the tag taken out only a and c
    // would remain.
    EXPECT_GT(set("a<b>c", style).size(), 3u) << "without rich text the tag is ordinary text";
}

TEST_F(TextLayoutTest, VisibleCharactersRevealAPrefix) {
    TextStyle style;
    style.visibleCharacters = 3;
    // Tags do not use up the count: the three quads are W, e and l. Zero hides everything, and -1
    // sets no limit.
    EXPECT_EQ(set("<b>Well</b> done", style).size(), 3u);
    style.visibleCharacters = 0;
    EXPECT_TRUE(set("Well done", style).empty());
    style.visibleCharacters = -1;
    EXPECT_EQ(set("Well done", style).size(), 8u) << "the space takes no quad";
}

TEST(TextColors, ParsesTheTagForms) {
    // Eight digits carry alpha last, so 80 is 128 of 255. In the short form each digit stands for
    // a doubled one, f for ff.
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 color;
    } cases[] = {
        {"#ff0000", true, {1, 0, 0, 1}},     {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#fff", true, {1, 1, 1, 1}},        {"white", true, {1, 1, 1, 1}},
        {"#12", false, {}},                  {"#gg0000", false, {}},
        {"chartreuse-ish", false, {}},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so a colour reported as parsed but never written fails
        // the comparison.
        glm::vec4 out(-1.0f);
        EXPECT_EQ(parseColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.color[i], 1e-3f) << c.text;
        }
    }
}

} // namespace
} // namespace dig
