#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace dig {

struct RoutineState;

/// A timed routine: a C++20 coroutine that waits between its steps. Write it as a member function that
/// returns Routine and uses `co_await wait(1.5f)`, `co_await waitUnscaled(1)`, `co_await nextFrame()`,
/// `co_await until(predicate)` or `co_await otherRoutine()`. Start it with Component::startRoutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Releases the coroutine to a new owner.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine from another runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Identifies a started routine, for stopping it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, Scaled, Unscaled, NextFrame, Until };

/// Awaitable that parks the routine until the scheduler wakes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time.
inline WaitAwaiter wait(double seconds) { return {WaitKind::Scaled, seconds, {}}; }
/// Waits `seconds` of real time, unaffected by the time scale.
inline WaitAwaiter waitUnscaled(double seconds) { return {WaitKind::Unscaled, seconds, {}}; }
/// Waits until the routine step of the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
/// Waits until the predicate holds, checked once a frame.
inline WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }

} // namespace dig
