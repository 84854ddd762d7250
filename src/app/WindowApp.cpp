#include "app/WindowApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "app/BrowserPage.h"
#endif
#include "app/InputScript.h"
#include "app/SdlSession.h"
#include "app/WindowRun.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardMap.h"
#include "platform/input/PointerInput.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Window.h"
#include "platform/ui/UiInput.h"

namespace dig {

namespace {
bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

bool startWindowServices(Runtime& rt, Window& window, std::string& error) {
    // Window input first, so keys pressed before a frame count as pressed in it; a script's events next,
    // as in a headless run, so its keys also count in the frame they come in.
    rt.service<SdlInput>().setWindow(window.windowSize(), window.drawableSize());
    rt.service<InputScript>();
    rt.service<Keyboard>();
    rt.service<PointerInput>();
    rt.service<UiInput>();
    rt.service<KeyboardMap>();
    rt.service<InputAxes>();
    rt.service<RenderWorld>();
    rt.service<ScreenCapture>();
    auto& renderer = rt.service<Renderer>();
    const bool ok = renderer.attach(window);
    error = renderer.error();
    if (!ok) return false;
    rt.service<OpenAlOutput>();
    return true;
}

int runWindow(const CommandLine& cmd) {
    if (!displayAvailable()) {
        std::fprintf(stderr, "digsite: no display here; use a virtual display (xvfb-run -a digsite) or play "
                             "without a window (digsite --headless)\n");
        return 1;
    }
    auto sdl = std::make_unique<SdlSession>();
    if (!sdl->ok) {
        std::fprintf(stderr, "digsite: cannot start SDL video (%s); try xvfb-run -a digsite, or digsite --headless\n",
                     SDL_GetError());
        return 1;
    }
    WindowSettings settings;
    settings.width = cmd.windowWidth;
    settings.height = cmd.windowHeight;
    auto opened = Window::open(settings);
    if (!opened.window) {
        std::fprintf(stderr, "digsite: cannot open the window: %s\n", opened.error.c_str());
        return 1;
    }
    try {
        auto run = std::make_unique<WindowRun>(cmd, *opened.window);
        if (const int status = run->start(); status != 0) return status;
#ifdef __EMSCRIPTEN__
        playInBrowser(std::move(sdl), std::move(opened.window), std::move(run));
        return 0;
#else
        using Clock = std::chrono::steady_clock;
        // Fixed frames are shown at their own pace, so a game second still lasts about a second.
        const auto pace = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(run->clock().frameSeconds()));
        const bool paceOurselves = run->clock().fixed() || !opened.window->vsyncWorks();
        for (;;) {
            const auto frameStart = Clock::now();
            if (!run->frame()) break;
            // Under a virtual display the swap does not wait for the screen: keep the pace ourselves.
            if (paceOurselves) std::this_thread::sleep_until(frameStart + pace);
        }
        return run->exitStatus();
#endif
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
