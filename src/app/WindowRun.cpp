/*
 * Carries one window run from start-up through its frames to its closing files. The start brings
 * up services, options, recording and the first scene in that order, and each later frame call
 * drains window events, steps the runtime, swaps the window and writes what has to be kept. The
 * caller repeats frame calls until one returns false, then reads the exit status, which failed log
 * or recording writes turn to 2.
 */
#include "app/WindowRun.h"

#include <cstdio>

#include <SDL.h>

#include "app/InputScript.h"
#include "app/RunSetup.h"
#include "app/WindowApp.h"
#include "platform/core/Runtime.h"
#include "platform/input/SdlInput.h"
#include "platform/render/ScreenCapture.h"
#include "platform/data/StateDump.h"
#include "platform/render/Window.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

// The initialisers after the first read cmd_, because the parameter has been moved from by then;
// cmd_ must therefore stay declared ahead of clock_ and runtime_.
WindowRun::WindowRun(CommandLine cmd, Window& window)
    : cmd_(std::move(cmd)), clock_(cmd_, false), window_(window),
      runtime_(std::make_unique<Runtime>(runtimeConfigFor(cmd_, false))) {}

WindowRun::~WindowRun() = default;

int WindowRun::start() {
    Runtime& rt = *runtime_;
    std::string error;
    if (!startWindowServices(rt, window_, error)) {
        std::fprintf(stderr, "digsite: %s\n", error.c_str());
        return 1;
    }
    // A renderer that works but lacks something (a font, a texture) says so in the log like the rest.
    if (!error.empty()) rt.log().write(error);
    if (!applyRunOptions(rt, cmd_)) return 2;
    startRecording(rt, cmd_, window_.windowSize());
    if (!cmd_.record.empty()) {
        // What the window delivers is what the player did; the script's own events are kept where applied.
        rt.service<SdlInput>().onDelivered = [&rt](const SdlInput::Pending& p) {
            auto& script = rt.service<InputScript>();
            switch (p.kind) {
            case SdlInput::Pending::PointerDown:
            case SdlInput::Pending::PointerMove:
            case SdlInput::Pending::PointerUp: {
                const char* phase = p.kind == SdlInput::Pending::PointerDown ? "down"
                                    : p.kind == SdlInput::Pending::PointerMove ? "move"
                                                                               : "up";
                script.recordInput({{"pointer", phase}, {"x", p.at.x}, {"y", p.at.y}, {"id", p.pointer}});
                break;
            }
            case SdlInput::Pending::KeyDown: script.recordInput({{"key", "down"}, {"name", p.key}}); break;
            case SdlInput::Pending::KeyUp: script.recordInput({{"key", "up"}, {"name", p.key}}); break;
            }
        };
    }
    if (const int status = startFirstScene(rt, cmd_); status != 0) return status;
    for (const auto& [at, file] : cmd_.screenshots) shots_.push_back({at, file});
    // Taken after the scene has loaded, so the first frame's elapsed time leaves the loading out.
    last_ = Clock::now();
    return 0;
}

void WindowRun::takeEvents() {
    auto& input = runtime_->service<SdlInput>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
#ifdef __EMSCRIPTEN__
            // The page is going away: keep what was played; the tab decides the rest.
            runtime_->store().flush();
#else
            // The current frame is still stepped and recorded; frame() sees the flag afterwards
            // and finishes.
            running_ = false;
#endif
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            input.setWindow(window_.windowSize(), window_.drawableSize());
        else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            // Key repeats are excluded above, or holding F11 would keep flipping the mode. The
            // press that toggles is not queued as game input.
            window_.toggleFullscreen();
            input.setWindow(window_.windowSize(), window_.drawableSize());
        } else
            input.queue(e);
    }
}

bool WindowRun::frame() {
    Runtime& rt = *runtime_;
    if (!running_ || rt.quitRequested()) {
        finish();
        return false;
    }
    const auto frameStart = Clock::now();
    takeEvents();
    const float dt = clock_.next(std::chrono::duration<double>(frameStart - last_).count());
    last_ = frameStart;
    // The time this step will reach, so a shot at 1.0 is requested in the frame going from 0.75 to
    // 1.0. The request precedes rt.frame, and the 1e-9 absorbs rounding in summed steps.
    const double now = rt.time().unscaledTime() + dt;
    auto& capture = rt.service<ScreenCapture>();
    for (Shot& s : shots_)
        if (!s.taken && now + 1e-9 >= s.at) {
            capture.capture(s.file);
            s.taken = true;
        }
    rt.frame(dt);
    window_.swap();
    // Runs after the step, so a recorded frame is one that was played. A failed log write skips
    // recordFrame, and either failure ends the run.
    if (!logStillWriting(rt, cmd_) || !recordFrame(rt, cmd_, static_cast<float>(dt))) {
        exitStatus_ = 2;
        running_ = false;
    }
    if (clock_.played(rt)) running_ = false;
    const bool goesOn = running_ && !rt.quitRequested();
    if (!goesOn) finish();
    return goesOn;
}

void WindowRun::finish() {
    // A frame() call after the last one gets here again; the flag keeps the dump and recording
    // from being written twice.
    if (finished_) return;
    finished_ = true;
    Runtime& rt = *runtime_;
    if (!cmd_.dumpState.empty()) writeStateDump(rt, cmd_.dumpState);
    if (!saveRecording(rt, cmd_)) exitStatus_ = 2;
}

} // namespace dig
