#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Routine.h"
#include "platform/core/fwd.h"
#include "platform/tween/Ease.h"

namespace dig {

/// Names one started tween. Settings chain: `tweens.fade(img, 0, 1).delay(0.5f).ease(Ease::Linear)`.
/// Once the tween has completed, been killed or lost its target, the handle is inert: settings do nothing
/// and queries say it has ended, even if the engine has reused its storage since.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Waits `seconds` before starting (only before the tween has started); start values are taken then.
    TweenHandle delay(float seconds) const;
    /// Easing of the value over the tween's time (ease-out quadratic unless set).
    TweenHandle ease(Ease e) const;
    /// Runs on real time, unaffected by the time scale (a time scale of 0 does not stop it).
    TweenHandle unscaled(bool on = true) const;
    /// Called after every update of the value, the last one included.
    TweenHandle onUpdate(std::function<void()> fn) const;
    /// Called once when the tween reaches its end (not when killed without completing, nor when its target goes).
    TweenHandle onComplete(std::function<void()> fn) const;

    /// Ends the tween; with `complete` it first jumps to its end value and runs its callbacks.
    void kill(bool complete = false) const;
    /// Holds the tween where it is until resumed.
    void pause() const;
    void resume() const;

    /// Running and not paused.
    [[nodiscard]] bool isPlaying() const;
    /// Completed, killed, or its target was destroyed (also true for a default-made handle).
    [[nodiscard]] bool hasEnded() const;
    /// For timed routines: `co_await handle.completion();` resumes in the routine step after the tween ended.
    [[nodiscard]] WaitAwaiter completion() const;

private:
    friend class TweenEngine;
    TweenHandle(TweenEngine* engine, std::uint32_t slot, std::uint32_t generation)
        : engine_(engine), slot_(slot), generation_(generation) {}

    TweenEngine* engine_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace dig
