/*
 * Draws the built-in textures by computing each pixel from a formula. makePattern picks a painter
 * function by name and paint() calls it once per pixel with both the 0..1 position and the integer
 * pixel, then converts the result to bytes. Painters build on hash() for per-pixel grain and on
 * noise() for smooth blotches. No state or random source is involved, so the same name and size
 * give the same picture.
 */
#include "platform/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace dig {

namespace {
using Painter = std::function<glm::vec4(float u, float v, int x, int y)>;

// Integer hash to [0, 1): the same noise on every machine.
float hash(int x, int y, int seed = 0) {
    // Done in unsigned arithmetic, where overflow wraps by definition.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Smooth value noise that wraps every `period` cells.
float noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Cell indices wrap so that opposite edges share values: with period 8, the neighbour of cell
    // 7 is cell 0. Adding the period before the second % also brings negative indices into range.
    auto h = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // Smoothstep weights are flat at both ends, which avoids visible creases along cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(h(x0, y0), h(x0 + 1, y0), sx), glm::mix(h(x0, y0 + 1), h(x0 + 1, y0 + 1), sx), sy);
}

float grey(float g) { return std::clamp(g, 0.0f, 1.0f); }
glm::vec4 rgb(float g) { return {grey(g), grey(g), grey(g), 1.0f}; }

Pixels paint(int size, const Painter& p) {
    Pixels out;
    out.width = out.height = size;
    out.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1 and int(u * 8) is
            // at most 7.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Painters may overshoot; clamping here keeps the byte conversion in 0..255.
            const glm::vec4 c = glm::clamp(p(u, v, x, y), 0.0f, 1.0f);
            std::uint8_t* px = out.at(x, y);
            for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
        }
    return out;
}

// Coverage of an edge at d = 0: 1 up to -width / 2, 0.5 on the edge and 0 from width / 2 on.
float smoothEdge(float d, float width) { return std::clamp(0.5f - d / width, 0.0f, 1.0f); }
} // namespace

std::optional<Pixels> makePattern(std::string_view name, int size) {
    if (name == "checker")
        return paint(size, [](float u, float v, int, int) {
            // u 0.2 and v 0.3 fall in cells 1 and 2, an odd sum, hence the darker shade.
            const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
            return rgb(odd ? 0.78f : 1.0f);
        });
    if (name == "stripes") // diagonal hazard bands
        return paint(size, [](float u, float v, int, int) {
            // A step of 1 in u or v spans two whole bands, so the tiles join. u 0.3 and v 0.1 give
            // t 0.8, a dark band.
            const float t = std::fmod(u + v, 0.5f) / 0.5f;
            return rgb(t < 0.5f ? 1.0f : 0.18f);
        });
    if (name == "tracks") // tread plates across the belt, scrolling along v
        return paint(size, [](float u, float v, int, int) {
            // Eight plates along v, each opening with a dark gap of 22%; the strip around the
            // middle of u is dimmed by a fifth.
            const float plate = std::fmod(v * 8.0f, 1.0f);
            float g = plate < 0.22f ? 0.35f : 0.85f;
            if (std::abs(u - 0.5f) < 0.06f) g *= 0.8f;
            return rgb(g);
        });
    if (name == "water")
        return paint(size, [](float u, float v, int, int) {
            const float tau = glm::two_pi<float>();
            // The wave counts are whole numbers, so both sines and the wrapped noise meet at the
            // tile edges.
            const float w = std::sin((u * 3 + v * 2) * tau) * 0.5f + std::sin((u * -2 + v * 5) * tau) * 0.3f +
                            (noise(u, v, 8, 3) - 0.5f) * 0.6f;
            const float g = 0.86f + 0.08f * w;
            // Only crests above 0.55 glint: w 0.95 adds 0.24 to a base of 0.936, which grey() caps
            // at 1.
            const float glint = std::max(0.0f, w - 0.55f) * 0.6f;
            return glm::vec4(grey(g + glint), grey(g + glint), grey(g * 1.02f + glint), 1.0f);
        });
    if (name == "sand")
        return paint(size, [](float u, float v, int x, int y) {
            // Broad noise plus per-pixel grain keeps the shade between 0.83 and 0.97.
            const float g = 0.86f + 0.08f * noise(u, v, 16, 1) + 0.06f * (hash(x, y, 5) - 0.5f);
            return rgb(g);
        });
    if (name == "grass")
        return paint(size, [](float u, float v, int x, int y) {
            // Halving x makes each grain fleck two pixels wide and one high.
            const float g = 0.80f + 0.12f * noise(u, v, 8, 2) + 0.10f * (hash(x / 2, y, 7) - 0.5f);
            return rgb(g);
        });
    if (name == "bricks")
        return paint(size, [](float u, float v, int x, int y) {
            const float row = v * 8.0f;
            const int r = static_cast<int>(row);
            // Odd rows shift by half a brick.
            const float col = u * 4.0f + (r % 2 ? 0.5f : 0.0f);
            const float fy = row - static_cast<float>(r), fx = col - std::floor(col);
            // Both joints are equally thick: 0.08 of a row 1/8 high and 0.04 of a brick 1/4 wide
            // are each 0.01 of the texture.
            const bool mortar = fy < 0.08f || fx < 0.04f;
            const float g = mortar ? 0.95f : 0.72f + 0.1f * hash(static_cast<int>(std::floor(col)), r, 9) +
                                                 0.04f * (hash(x, y, 11) - 0.5f);
            return rgb(g);
        });
    if (name == "dots")
        return paint(size, [](float u, float v, int, int) {
            // Position relative to the centre of one of 4×4 cells; a radius of 0.25 cells is 16
            // pixels at size 256.
            const float fx = std::fmod(u * 4.0f, 1.0f) - 0.5f, fy = std::fmod(v * 4.0f, 1.0f) - 0.5f;
            return rgb(std::sqrt(fx * fx + fy * fy) < 0.25f ? 0.7f : 1.0f);
        });
    if (name == "wood")
        return paint(size, [](float u, float v, int, int) {
            // Twelve grain lines across u, bent by up to 2.5 wavelengths of noise.
            const float grain = std::sin((u * 12.0f + noise(u, v, 4, 4) * 2.5f) * glm::two_pi<float>());
            return rgb(0.78f + 0.1f * grain);
        });
    if (name == "arrow") // white arrow pointing to +v on a see-through ground
        return paint(size, [size](float u, float v, int, int) {
            const float x = std::abs(u - 0.5f);
            // The head narrows from a half width of 0.36 at v 0.45 to nothing at 0.9. The shaft
            // runs on to 0.46, so the two overlap without a gap.
            const bool head = v > 0.45f && v < 0.9f && x < (0.9f - v) * 0.8f;
            const bool shaft = v >= 0.1f && v <= 0.46f && x < 0.12f;
            const float a = head || shaft ? 1.0f : 0.0f;
            (void)size;
            return glm::vec4(1, 1, 1, a);
        });
    return std::nullopt;
}

Pixels makeSoftSpot(int size) {
    return paint(size, [](float u, float v, int, int) {
        // Distance from the centre, scaled to reach 1 at the middle of each side.
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        // Smoothstep falloff, 0.5 at half way; smoothEdge leaves it alone up to d 0.96 and forces
        // it to 0 by d 1.
        return glm::vec4(1, 1, 1, a * a * (3 - 2 * a) * smoothEdge(d - 0.98f, 0.04f));
    });
}

} // namespace dig
