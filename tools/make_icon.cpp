// Paints the game's icon (a yellow digger on a sky-blue tile) as PNG files of the given sizes:
//   digsite_icon OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/digsite-SIZE.png for each size
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/ScreenCapture.h"
#include "platform/render/SpritePainter.h"
#include "platform/render/TexturePatterns.h"

namespace {
using namespace dig::sdf;

// Draws the icon from signed-distance shapes, negative inside, on a square that runs from -1 to 1
// with y upwards. For each size asked for, the program maps every pixel centre into that square,
// blends the layers there from back to front and writes one PNG. Distances are compared with the
// pixel's width, so edges stay about one pixel soft at any size. Sizes are handled in argument
// order, and a bad one stops the run after the earlier files are written.
struct Layer {
    float (*shape)(glm::vec2);
    glm::vec3 color;
};

float tile(glm::vec2 p) { return box(p, {0, 0}, {0.94f, 0.94f}, 0.3f); }
// The larger of two distances is the overlap of the shapes: here, the part of the tile below y =
// -0.5.
float ground(glm::vec2 p) { return std::max(tile(p), p.y + 0.5f); }
float tracks(glm::vec2 p) { return box(p, {-0.12f, -0.38f}, {0.5f, 0.13f}, 0.13f); }
float wheels(glm::vec2 p) {
    float d = 1e9f;
    for (int i = 0; i < 4; ++i) d = unite(d, circle(p, {-0.5f + 0.25f * static_cast<float>(i), -0.38f}, 0.07f));
    return d;
}
float body(glm::vec2 p) { return box(p, {-0.2f, -0.1f}, {0.4f, 0.16f}, 0.05f); }
float cab(glm::vec2 p) { return box(p, {-0.38f, 0.16f}, {0.18f, 0.2f}, 0.06f); }
float window(glm::vec2 p) { return box(p, {-0.36f, 0.2f}, {0.11f, 0.1f}, 0.03f); }
float boom(glm::vec2 p) {
    return unite(segment(p, {0.05f, 0.0f}, {0.42f, 0.52f}, 0.075f), segment(p, {0.42f, 0.52f}, {0.66f, 0.05f}, 0.06f));
}
float bucket(glm::vec2 p) {
    // Taking 0.03 off the distance grows the triangle by that much and rounds its corners.
    return unite(triangle(p, {0.55f, 0.1f}, {0.84f, 0.02f}, {0.7f, -0.24f}) - 0.03f, circle(p, {0.66f, 0.05f}, 0.06f));
}
float sand(glm::vec2 p) { return std::max(circle(p, {0.65f, -0.95f}, 0.62f), tile(p)); }

glm::vec4 shade(glm::vec2 p, float px) {
    // Array order is painting order: a later layer covers the earlier ones.
    const Layer layers[] = {
        {tile, {0.45f, 0.74f, 0.98f}}, {ground, {0.4f, 0.72f, 0.28f}}, {sand, {0.97f, 0.8f, 0.42f}},
        {tracks, {0.2f, 0.2f, 0.23f}},  {wheels, {0.6f, 0.6f, 0.64f}},  {body, {1.0f, 0.78f, 0.05f}},
        {cab, {1.0f, 0.78f, 0.05f}},    {window, {0.7f, 0.9f, 1.0f}},   {boom, {0.98f, 0.62f, 0.05f}},
        {bucket, {0.35f, 0.35f, 0.4f}},
    };
    glm::vec4 out(0.0f);
    for (const Layer& l : layers) {
        const float d = l.shape(p);
        // Coverage is 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel outside.
        // The second factor clips parts to the tile; the tile skips it, as its own edge would
        // otherwise drop from 0.5 to 0.25.
        const float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f) * (l.shape == tile ? 1.0f : std::clamp(0.5f - tile(p) / px, 0.0f, 1.0f));
        // A soft outline under each part keeps it readable at small sizes.
        const float rim = std::clamp(0.5f - (d - 0.025f) / px, 0.0f, 1.0f) * 0.5f;
        // Must run before the part's colour goes on, which then hides all but the outer band.
        // Scaling by alpha fades the outline with the tile's edge.
        if (l.shape != tile && l.shape != ground && l.shape != sand) out = glm::mix(out, glm::vec4(0.1f, 0.1f, 0.15f, out.a), rim * out.a);
        out = glm::vec4(glm::mix(glm::vec3(out), l.color, cover), std::max(out.a, cover));
    }
    return out;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: digsite_icon OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int a = 2; a < argc; ++a) {
        const int size = std::atoi(argv[a]);
        // Text that is not a number becomes 0 in atoi, so this range check turns it away too.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "digsite_icon: size %s is not 16..1024\n", argv[a]);
            return 2;
        }
        dig::Pixels img;
        img.width = img.height = size;
        img.rgba.resize(static_cast<size_t>(size) * size * 4);
        const float px = 2.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Image rows run downwards, so y is flipped. At size 16 a pixel is 0.125 wide, and
                // the first one has its centre at (-0.9375, 0.9375).
                const glm::vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px);
                const glm::vec4 c = shade(p, px);
                for (int k = 0; k < 4; ++k) img.at(x, y)[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
        std::string error;
        const auto file = folder / ("digsite-" + std::to_string(size) + ".png");
        if (!dig::writePng(file, img, false, error)) {
            std::fprintf(stderr, "digsite_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
