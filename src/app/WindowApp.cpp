#include "app/WindowApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "app/InputScript.h"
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
#include "platform/services/AppExit.h"
#include "platform/store/KeyValueStore.h"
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

struct SdlSession {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

#ifdef __EMSCRIPTEN__
// A page cannot close its tab: quitting starts over at the consent scene, which leads back to the menu
// (and asks again when consent was never given).
constexpr const char* kBrowserReturnScene = "Consent";

// Everything the browser's frame callback uses lives on the heap: main() returns while the page plays on.
struct BrowserRun {
    std::unique_ptr<SdlSession> sdl;
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowRun> run;
    unsigned savedFlushes = 0;
    std::string scene;
};

// The one run of this page, for the page's own calls (below).
BrowserRun* pageRun = nullptr;

// A browser page never ends the way a program does (the store would flush then): what the game wrote in a
// frame is committed at its end, and the page copies the saved progress to the browser's storage after
// every flush of the store.
void saveProgress(BrowserRun& b) {
    KeyValueStore& store = b.run->runtime().store();
    if (store.hasPendingChanges()) store.flush();
    const unsigned flushes = store.flushCount();
    if (flushes == b.savedFlushes) return;
    b.savedFlushes = flushes;
    EM_ASM({
        if (Module.saveProgress) Module.saveProgress();
    });
}

void browserFrame(void* arg) {
    auto& b = *static_cast<BrowserRun*>(arg);
    const double started = emscripten_get_now();
    try {
        if (!b.run->frame()) emscripten_cancel_main_loop();
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        emscripten_cancel_main_loop();
        return;
    }
    EM_ASM({ if (Module.frameDone) Module.frameDone($0); }, emscripten_get_now() - started);
    Runtime& rt = b.run->runtime();
    // The page follows the scenes (its test waits for them rather than for fixed times).
    if (const std::string& name = rt.scenes().activeName(); name != b.scene) {
        b.scene = name;
        EM_ASM({ if (Module.sceneShown) Module.sceneShown(UTF8ToString($0)); }, name.c_str());
    }
    saveProgress(b);
}

#endif
} // namespace

#ifdef __EMSCRIPTEN__
// The page calls this when it is hidden or closed: the tab may be gone before the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void digsite_save_now() {
    if (pageRun) saveProgress(*pageRun);
}
#endif

bool startWindowServices(Runtime& rt, Window& window, std::string& error) {
    // Window input first, so keys pressed before a frame count as pressed in it.
    rt.service<SdlInput>().setWindow(window.windowSize(), window.drawableSize());
    rt.service<Keyboard>();
    rt.service<PointerInput>();
    rt.service<UiInput>();
    rt.service<KeyboardMap>();
    rt.service<InputAxes>();
    rt.service<InputScript>();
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
    auto opened = Window::open(settings);
    if (!opened.window) {
        std::fprintf(stderr, "digsite: cannot open the window: %s\n", opened.error.c_str());
        return 1;
    }
    try {
        auto run = std::make_unique<WindowRun>(cmd, *opened.window);
        if (const int status = run->start(); status != 0) return status;
#ifdef __EMSCRIPTEN__
        run->runtime().service<AppExit>().returnScene = kBrowserReturnScene;
        pageRun = new BrowserRun{std::move(sdl), std::move(opened.window), std::move(run)};
        // The browser calls the frame at its own pace (the screen's refresh); the page lives on after main.
        emscripten_set_main_loop_arg(browserFrame, pageRun, 0, false);
        return 0;
#else
        using Clock = std::chrono::steady_clock;
        constexpr double kFrameSeconds = 1.0 / 60.0;
        for (;;) {
            const auto frameStart = Clock::now();
            if (!run->frame()) break;
            // Under a virtual display the swap does not wait for the screen: keep 60 frames a second ourselves.
            if (!opened.window->vsyncWorks())
                std::this_thread::sleep_until(
                    frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds)));
        }
        return 0;
#endif
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        return 2;
    }
}

} // namespace dig
