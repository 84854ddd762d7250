#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlApi.h"

struct SDL_Window;

namespace dig {

/// What the window opens with.
struct WindowSettings {
    std::string title = "Dig Site";
    int width = 1280;  ///< window size in screen points
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; ///< tests: make the context without showing anything
    bool preferEs = false; ///< ask for GLES 3.0 first, as a phone would give (checks the shaders speak it)
};

/// An SDL2 window with an OpenGL 3.3 core context (GLES 3.0 as a fallback), high-DPI aware.
class Window {
public:
    /// Why the window could not open, or empty on success.
    struct Result {
        std::unique_ptr<Window> window;
        std::string error;
    };
    /// Opens the window and its context and loads the GL table. Needs SDL's video subsystem started.
    [[nodiscard]] static Result open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The GL functions of this window's context.
    [[nodiscard]] const GlApi& gl() const { return gl_; }
    /// Size of the drawing surface in pixels (larger than the window size on high-DPI screens).
    [[nodiscard]] glm::ivec2 drawableSize() const;
    /// Size of the window in screen points (what mouse events report).
    [[nodiscard]] glm::ivec2 windowSize() const;
    /// Shows the finished frame; waits for vertical sync when that works (and for the picture to be
    /// finished on an offscreen surface).
    void swap();
    /// True when the driver accepted a swap interval, so swap() paces the frames by itself.
    [[nodiscard]] bool vsyncWorks() const { return vsyncWorks_; }
    /// Switches between a window and the whole screen (F11).
    void toggleFullscreen();
    /// True while it fills the screen.
    [[nodiscard]] bool isFullscreen() const { return fullscreen_; }
    /// GL_VERSION and GL_RENDERER in one line, for the log.
    [[nodiscard]] std::string describe() const;
    /// The SDL window.
    [[nodiscard]] SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi gl_;
    bool vsyncWorks_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
};

} // namespace dig
