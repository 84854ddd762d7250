/*
 * Links coroutines into chains that the scheduler treats as one routine. Awaiting a child records
 * the parent as its continuation and shares the parent's state; when the child ends, control
 * passes straight back. Throughout, state->current names the coroutine to resume next, and a wait
 * fills in the rest of that state.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace dig {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

// An error in a nested routine ends only that child: its final suspend still follows, so the
// parent resumes as if the child had returned.
void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    if (state && state->scheduler) {
        try {
            throw;
        } catch (const std::exception& e) {
            state->scheduler->log().write(std::string("routine stopped by an error: ") + e.what());
        } catch (...) {
            state->scheduler->log().write("routine stopped by an error");
        }
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.continuation = parent;
    child.state = parent.promise().state;
    if (child.state) child.state->current = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const Time& t = s->scheduler->time();
    s->current = h;
    s->kind = kind;
    // Makes resumeDue skip this wait until a later frame, even for a wait of zero seconds.
    s->requestFrame = t.frameCount();
    s->wakeAt = (kind == WaitKind::Unscaled ? t.unscaledTime() : t.time()) + seconds;
    s->predicate = predicate;
}

} // namespace dig
