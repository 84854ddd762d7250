#pragma once
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/fwd.h"

namespace dig {

class Window;

/// Runs the game in a window: SDL2 events, the renderer, sound, the keyboard map, the frame loop at a
/// steady 60 frames a second (with --fixed-dt, one frame of that much game time at that pace),
/// `--screenshot-at` captures and `--run-for`. Without a display it says so in
/// one line, naming xvfb-run and --headless, and returns 1. Returns the process exit status.
int runWindow(const CommandLine& cmd);

/// Makes the services of a window run in their order (window input, keys, pointers, interface, keyboard
/// map, axes, input script, rendering, capture, sound) and attaches the renderer to `window`. False when
/// the renderer cannot draw; `error` then says why (it may also hold a warning when true).
[[nodiscard]] bool startWindowServices(Runtime& runtime, Window& window, std::string& error);
} // namespace dig
