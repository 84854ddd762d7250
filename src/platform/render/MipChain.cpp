/*
 * Halves an RGBA picture by averaging blocks of four pixels, channel by channel.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace dig {

Pixels halved(const Pixels& p) {
    Pixels out;
    out.width = std::max(p.width / 2, 1);
    out.height = std::max(p.height / 2, 1);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    const int lastX = p.width - 1, lastY = p.height - 1;
    for (int y = 0; y < out.height; ++y) {
        // The clamp acts only when a side is 1 pixel long: 2 * y + 1 would then lie past the
        // picture, so the same row counts twice.
        const int y0 = std::min(2 * y, lastY), y1 = std::min(2 * y + 1, lastY);
        const std::uint8_t* row0 = p.at(0, y0);
        const std::uint8_t* row1 = p.at(0, y1);
        std::uint8_t* dst = out.at(0, y);
        for (int x = 0; x < out.width; ++x) {
            const size_t a = static_cast<size_t>(std::min(2 * x, lastX)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, lastX)) * 4;
            // Adding 2 rounds to nearest: 10, 10, 11 and 11 give 44 / 4 = 11.
            for (size_t c = 0; c < 4; ++c)
                dst[static_cast<size_t>(x) * 4 + c] = static_cast<std::uint8_t>(
                    (row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
    return out;
}

} // namespace dig
