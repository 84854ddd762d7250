#pragma once
// A hidden window with a GL context for drawing tests: SDL's offscreen driver (EGL) when no display is set.
// Tests skip when the machine cannot make one.
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Window.h"

namespace dig::test {

class OffscreenWindow {
public:
    explicit OffscreenWindow(int width = 320, int height = 180, bool es = false) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        started_ = true;
        WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.vsync = false;
        s.preferEs = es;
        auto r = Window::open(s);
        window_ = std::move(r.window);
        error_ = r.error;
    }
    ~OffscreenWindow() {
        window_.reset();
        if (started_) SDL_Quit();
    }
    [[nodiscard]] Window* get() const { return window_.get(); }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool started_ = false;
    std::unique_ptr<Window> window_;
    std::string error_;
};

} // namespace dig::test

#define DIG_NEED_WINDOW(w)                                                                                     \
    if (!(w).get()) GTEST_SKIP() << "no GL context here: " << (w).error()
