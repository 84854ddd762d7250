/*
 * Opens a window by trying a list of context requests in turn and keeping the first that yields a
 * context, then loads the GL functions and sets the swap interval. A failure at any of the
 * required steps returns a Result with an error and no window, and the destructor releases
 * whatever had been created by then. The other methods rely on the window and context that a
 * successful open() leaves behind.
 */
#include "platform/render/Window.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <SDL.h>

namespace dig {

namespace {
struct ContextRequest {
    int profile;
    int major;
    int minor;
    bool es;
};
// Desktop first; a phone-class driver may only offer ES, which our shaders also speak.
constexpr ContextRequest contextRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
};
} // namespace

Window::Result Window::open(const WindowSettings& s) {
    Result result;
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;

    std::string lastError;
    std::vector<ContextRequest> requests(std::begin(contextRequests), std::end(contextRequests));
    // Reversing only changes the order, so the desktop request remains as the fallback.
    if (s.preferEs) std::reverse(requests.begin(), requests.end());
    for (const ContextRequest& req : requests) {
        // SDL keeps these attributes globally, so values from an earlier attempt or window would
        // otherwise carry over. They must be set before SDL_CreateWindow, which is why each
        // attempt makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, req.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, req.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, req.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                      s.height, flags);
        if (!w->window_) {
            lastError = SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gl_.es = req.es;
            break;
        }
        lastError = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // If every request fails, the destructor still runs on this object; a stale pointer would
        // be destroyed twice.
        w->window_ = nullptr;
    }
    if (!w->context_) {
        // lastError holds the message of the last failed attempt only.
        result.error = "no OpenGL 3.3 or GLES 3.0 context: " + lastError;
        return result;
    }
    const char* missing = nullptr;
    // Loading comes after context creation, which also makes the context current; on some
    // platforms the function addresses depend on it.
    if (!w->gl_.load(&SDL_GL_GetProcAddress, &missing)) {
        result.error = std::string("the OpenGL driver lacks ") + (missing ? missing : "a function");
        return result;
    }
    // Under a virtual display the swap interval is refused; the app then paces frames itself.
    w->vsyncWorks_ = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // The default interval is up to the driver, so turning vsync off has to be asked for.
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = s.fullscreen;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is initialised, so the pointer is tested before it
    // becomes a string.
    w->offscreen_ = driver && std::string(driver) == "offscreen";
    result.window = std::move(w);
    return result;
}

Window::~Window() {
    // The context goes before the window it was created for. Either may be null after a failed
    // open().
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::swap() {
    // An offscreen surface's swap does nothing at all: wait for the picture here, as a real swap would,
    // so frames cannot pile up in the driver.
    if (offscreen_) gl_.Finish();
    SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop variant of fullscreen covers the screen at its current resolution, without a
    // display mode change; 0 returns to a window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::describe() const {
    auto text = [this](GLenum e) {
        const GLubyte* s = gl_.GetString(e);
        // GetString returns null on an error, and a std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

} // namespace dig
