#pragma once
#include <cstdint>

namespace dig {

/// The runtime's clocks. Game time advances by scaled time; unscaled time by real frame time.
class Time {
public:
    /// Seconds since the last frame, scaled; inside a physics step it is the fixed step.
    [[nodiscard]] float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Seconds since the last frame, not scaled.
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Length of one physics step in seconds of scaled time (0.02 by default).
    [[nodiscard]] float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0f ? s : fixedDeltaTime_; }
    /// Multiplier of game time; 0 stops physics steps and scaled waits.
    [[nodiscard]] float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    /// Game time in seconds (scaled), at the start of the current frame or physics step.
    [[nodiscard]] double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    /// Real seconds since the runtime started.
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }
    [[nodiscard]] std::uint64_t physicsStepCount() const { return stepCount_; }
    [[nodiscard]] bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class Runtime;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t stepCount_ = 0;
    bool inPhysicsStep_ = false;
};

} // namespace dig
