#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dig {

/// Pixels of a picture, 8-bit RGBA, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// The four bytes of a pixel, x from the left, y from the top.
    [[nodiscard]] std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

/// Built-in surface patterns, light greys meant to be tinted by a material colour, seamless when repeated:
/// "checker", "stripes", "tracks", "water", "sand", "grass", "bricks", "dots", "wood", "arrow".
/// Unknown names give nothing.
[[nodiscard]] std::optional<Pixels> makePattern(std::string_view name, int size = 256);

/// A round soft spot, white, alpha falling off to the rim (particles).
[[nodiscard]] Pixels makeSoftSpot(int size = 64);

} // namespace dig
