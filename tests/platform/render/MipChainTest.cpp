/*
 * Tests the halving step that builds smaller texture levels, comparing size and bytes with results
 * worked out by hand. Grey pictures keep the averages readable, and a coloured one then shows that
 * channels aren't mixed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/MipChain.h"

namespace dig {
namespace {

// Grey pictures: every channel of a pixel holds the same value.
Pixels grey(int w, int h, const std::vector<int>& values) {
    // Values run row by row and must number w * h; each becomes four equal bytes, alpha included.
    Pixels p;
    p.width = w;
    p.height = h;
    for (int v : values)
        for (int c = 0; c < 4; ++c) p.rgba.push_back(static_cast<std::uint8_t>(v));
    return p;
}

TEST(MipChain, EachLevelIsTheMeanOfWhatItCovers) {
    const struct {
        const char* what;
        Pixels in;
        Pixels out;
    } cases[] = {
        {"even", grey(4, 2, {0, 100, 10, 10, 200, 100, 30, 50}), grey(2, 1, {100, 25})},
        {"rounds to nearest", grey(2, 2, {0, 1, 0, 1}), grey(1, 1, {1})},
        {"odd width leaves the last column out", grey(3, 2, {0, 40, 255, 0, 40, 255}), grey(1, 1, {20})},
        {"one row", grey(4, 1, {0, 100, 200, 200}), grey(2, 1, {50, 200})},
        {"one column", grey(1, 4, {0, 100, 200, 200}), grey(1, 2, {50, 200})},
        {"one pixel stays", grey(1, 1, {77}), grey(1, 1, {77})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixels half = halved(c.in);
        // The size is checked too, because a 2x1 and a 1x2 picture can hold the same bytes.
        EXPECT_EQ(half.width, c.out.width);
        EXPECT_EQ(half.height, c.out.height);
        EXPECT_EQ(half.rgba, c.out.rgba);
    }
}

TEST(MipChain, KeepsChannelsApart) {
    Pixels p;
    p.width = p.height = 2;
    // Each channel is 255 in a different pair of the four pixels, so each mean is 510 / 4 = 127.5,
    // rounded up to 128.
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 0};
    EXPECT_EQ(halved(p).rgba, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

} // namespace
} // namespace dig
