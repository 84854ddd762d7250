#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/fwd.h"

namespace dig {

/// Book-keeping of one running routine; nested routines share their root's state.
struct RoutineState {
    std::uint64_t id = 0;
    Ref<Component> owner;
    GameObject* object = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    std::uint64_t requestFrame = 0;
    std::function<bool()> predicate;
    RoutineScheduler* scheduler = nullptr;
    bool finished = false;
    bool cancelled = false;
};

/// Runs timed routines: resumes those whose waits have elapsed once per frame, after the frame callbacks.
class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log) : time_(time), log_(log) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Registers a routine and runs it up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    void stopAll(GameObject& object);
    /// Resumes every routine whose wait is over (frame step 4).
    void resumeDue();
    [[nodiscard]] size_t running() const;
    [[nodiscard]] Time& time() const { return time_; }
    [[nodiscard]] Log& log() const { return log_; }

private:
    void resume(RoutineState& s);
    void collect();

    Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
};

} // namespace dig
