#include "app/FrameClock.h"

#include <algorithm>
#include <utility>

#include "platform/core/Runtime.h"

namespace dig {

namespace {
// A stall (a breakpoint, a dragged window, a hidden browser tab) must not turn into one giant step of
// game time.
constexpr double kLongestWallFrame = 0.1;
constexpr float kWindowPace = 1.0f / 60.0f;
// Without --run-for a headless run plays 10 s, enough for a smoke test.
constexpr double kHeadlessRun = 10.0;
} // namespace

FrameClock::FrameClock(const CommandLine& cmd, bool headless)
    : fixed_(headless || cmd.fixedFrames), frameSeconds_(fixed_ ? cmd.fixedDt : kWindowPace),
      runFor_(headless ? std::optional<double>(cmd.runFor.value_or(kHeadlessRun)) : cmd.runFor),
      runForGiven_(cmd.runFor.has_value()) {}

void FrameClock::replay(std::vector<float> frames) {
    if (frames.empty()) return;
    replay_ = std::move(frames);
    if (!runForGiven_) runFor_.reset();
}

float FrameClock::next(double wallSeconds) {
    if (replayed_ < replay_.size()) return replay_[replayed_++];
    if (fixed_) return frameSeconds_;
    return static_cast<float>(std::clamp(wallSeconds, 0.0, kLongestWallFrame));
}

bool FrameClock::played(Runtime& rt) const {
    if (!replay_.empty() && replayed_ >= replay_.size()) return true;
    return runFor_ && rt.time().unscaledTime() + 1e-9 >= *runFor_;
}

} // namespace dig
