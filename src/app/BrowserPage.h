#pragma once
#include <memory>

#include "app/SdlSession.h"
#include "app/WindowRun.h"
#include "platform/render/Window.h"

namespace dig {

/// The browser build's side of a window run: the page calls the frame from its own frame callback, after
/// main() has returned, so the run and everything it uses are handed over here and live as long as the page.
/// Also tells the page (page.js) what it shows and when the saved progress must be copied to the browser's
/// storage. Only in the browser build.
void playInBrowser(std::unique_ptr<SdlSession> sdl, std::unique_ptr<Window> window, std::unique_ptr<WindowRun> run);

} // namespace dig
