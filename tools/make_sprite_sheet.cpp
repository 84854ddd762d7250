// Paints the interface's pictures once, at build time, with the game's own painter, so the game only has to
// read them:
//   digsite_sprite_sheet OUTPUT
#include <cstdio>
#include <string>

#include "platform/render/SpriteSheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: digsite_sprite_sheet OUTPUT\n");
        return 2;
    }
    std::string error;
    const dig::SpriteSheet sheet;
    if (!sheet.save(argv[1], error)) {
        std::fprintf(stderr, "digsite_sprite_sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
