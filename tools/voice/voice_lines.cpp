// Lists every line the shipped scenes say, one "<clip file>\t<text>" a line, for the voice build step.
#include <cstdio>
#include <fstream>

#include "flow/VoiceLines.h"
#include "platform/audio/VoiceClips.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER LIST_FILE\n", argv[0]);
        return 2;
    }
    const auto lines = dig::collectVoiceLines(argv[1]);
    if (lines.empty()) {
        std::fprintf(stderr, "%s: no spoken lines found under %s\n", argv[0], argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    for (const auto& l : lines)
        out << dig::VoiceClips::fileFor(l.text) << '\t' << l.text << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
