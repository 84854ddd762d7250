#ifdef __EMSCRIPTEN__
#include "app/BrowserPage.h"

#include <cstdio>
#include <string>

#include <emscripten/emscripten.h>

#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/AppExit.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

namespace {
// A page cannot close its tab: quitting starts over at the consent scene, which leads back to the menu
// (and asks again when consent was never given).
constexpr const char* kReturnScene = "Consent";

struct Page {
    std::unique_ptr<SdlSession> sdl;
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowRun> run;
    unsigned savedFlushes = 0;
    std::string scene;
};

// The one run of this page, for the page's own calls (digsite_save_now).
Page* page = nullptr;

// A browser page never ends the way a program does (the store would flush then): what the game wrote in a
// frame is committed at its end, and the page copies the saved progress to the browser's storage after
// every flush of the store.
void saveProgress(Page& p) {
    KeyValueStore& store = p.run->runtime().store();
    if (store.hasPendingChanges()) store.flush();
    const unsigned flushes = store.flushCount();
    if (flushes == p.savedFlushes) return;
    p.savedFlushes = flushes;
    EM_ASM({
        if (Module.saveProgress) Module.saveProgress();
    });
}

void frame(void* arg) {
    Page& p = *static_cast<Page*>(arg);
    const double started = emscripten_get_now();
    try {
        if (!p.run->frame()) emscripten_cancel_main_loop();
    } catch (const LoadError& e) {
        std::fprintf(stderr, "digsite: %s\n", e.what());
        emscripten_cancel_main_loop();
        return;
    }
    EM_ASM({ if (Module.frameDone) Module.frameDone($0); }, emscripten_get_now() - started);
    // The page follows the scenes (its test waits for them rather than for fixed times).
    if (const std::string& name = p.run->runtime().scenes().activeName(); name != p.scene) {
        p.scene = name;
        EM_ASM({ if (Module.sceneShown) Module.sceneShown(UTF8ToString($0)); }, name.c_str());
    }
    saveProgress(p);
}
} // namespace

void playInBrowser(std::unique_ptr<SdlSession> sdl, std::unique_ptr<Window> window, std::unique_ptr<WindowRun> run) {
    run->runtime().service<AppExit>().returnScene = kReturnScene;
    page = new Page{std::move(sdl), std::move(window), std::move(run), 0, {}};
    // The browser calls the frame at the screen's pace; the page keeps everything after main() returns.
    emscripten_set_main_loop_arg(frame, page, 0, false);
}

} // namespace dig

// The page calls this when it is hidden or closed: the tab may be gone before the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void digsite_save_now() {
    if (dig::page) dig::saveProgress(*dig::page);
}
#endif
