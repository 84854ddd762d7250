// Bakes the interface font's signed-distance glyphs once, at build time, so the game only has to read them:
//   digsite_font_atlas REGULAR.ttf BOLD.ttf OUTPUT
#include <cstdio>
#include <string>

#include "platform/render/FontAtlas.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: digsite_font_atlas REGULAR.ttf BOLD.ttf OUTPUT\n");
        return 2;
    }
    std::string error;
    const auto atlas = dig::FontAtlas::bake(argv[1], argv[2], error);
    if (!atlas || !atlas->save(argv[3], error)) {
        std::fprintf(stderr, "digsite_font_atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
