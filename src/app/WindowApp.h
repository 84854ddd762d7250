#pragma once
#include "app/CommandLine.h"

namespace dig {

/// Runs the game in a window: SDL2 events, the renderer, sound, the keyboard map, the frame loop at a
/// steady 60 frames a second, `--screenshot-at` captures and `--run-for`. Without a display it says so in
/// one line, naming xvfb-run and --headless, and returns 1. Returns the process exit status.
int runWindow(const CommandLine& cmd);

} // namespace dig
