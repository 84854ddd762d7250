#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/fwd.h"

namespace dig {

/// How long each frame of a run is and when the run has played enough. A headless run, and a window run
/// given --fixed-dt, step --fixed-dt per frame, so an input script plays the same in both; a window run
/// without it follows the wall clock.
class FrameClock {
public:
    FrameClock(const CommandLine& cmd, bool headless);

    /// True when every frame is `frameSeconds()` long, whatever the wall clock says.
    [[nodiscard]] bool fixed() const { return fixed_; }
    /// The fixed frame time (the window's pace when not fixed).
    [[nodiscard]] float frameSeconds() const { return frameSeconds_; }
    /// Plays a recording's frame times first, in order; the run then ends with its last frame unless
    /// --run-for is shorter. No frames: nothing changes.
    void replay(std::vector<float> frames);
    /// The next frame's time, given the wall-clock seconds since the last frame.
    [[nodiscard]] float next(double wallSeconds);
    /// True once --run-for (headless: 10 s without it) is played, or a replay's frames are used up.
    [[nodiscard]] bool played(Runtime& runtime) const;

private:
    bool fixed_;
    float frameSeconds_;
    std::optional<double> runFor_;
    bool runForGiven_;
    std::vector<float> replay_;
    std::size_t replayed_ = 0;
};

} // namespace dig
