#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameClock.h"
#include "platform/core/fwd.h"

namespace dig {

class Window;

/// One window run stepped a frame at a time, so that the desktop calls it in a loop and a browser from its
/// frame callback: window events, `--screenshot-at` captures, one runtime frame, the swap and `--run-for`.
/// Frames follow the wall clock, or are --fixed-dt long each when it is given; pacing is left to the caller.
class WindowRun {
public:
    WindowRun(CommandLine cmd, Window& window);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    /// Starts the services and the first scene. Returns 0, or the exit status to stop with (the reason is
    /// on stderr). A bad scene or input script throws LoadError.
    [[nodiscard]] int start();
    /// Runs one frame; false once the run is over (the window closed, --run-for reached, quit asked, the
    /// log file stopped taking lines).
    bool frame();
    /// The exit status once the run is over: 0, or 2 when the log file or the recording could not be written.
    [[nodiscard]] int exitStatus() const { return exitStatus_; }

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    [[nodiscard]] Window& window() { return window_; }
    [[nodiscard]] const FrameClock& clock() const { return clock_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Shot {
        double at;
        std::filesystem::path file;
        bool taken = false;
    };
    void takeEvents();
    /// Once, at the end: --dump-state and the whole --record file.
    void finish();

    CommandLine cmd_;
    FrameClock clock_;
    Window& window_;
    std::unique_ptr<Runtime> runtime_;
    std::vector<Shot> shots_;
    Clock::time_point last_;
    bool running_ = true;
    bool finished_ = false;
    int exitStatus_ = 0;
};

} // namespace dig
