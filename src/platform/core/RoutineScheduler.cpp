/*
 * Keeps one heap-allocated state per started routine and resumes it when its wait is over. A
 * routine runs inside start up to its first wait; after that resumeDue checks it once per call.
 * Stopping and finishing merely mark the state as cancelled, and collect frees the marked ones at
 * the end of resumeDue, when none of the routines it resumed is still executing.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dig {

namespace {
// Waits end at the first frame whose clock has reached the wake time (float steps never land exactly).
constexpr double wakeEpsilon = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_)
        if (s->root) s->root.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.object().activeInHierarchy()) {
        // release() gave up ownership, so this path has to free the coroutine itself.
        h.destroy();
        log_.write("routine not started: " + owner.object().name() + " is switched off");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = &owner;
    state->object = &owner.object();
    state->root = h;
    state->current = h;
    state->scheduler = this;
    h.promise().state = state.get();
    // The state sits on the heap, so this reference stays good if the routine starts others and
    // states_ reallocates.
    RoutineState& s = *state;
    states_.push_back(std::move(state));
    ++s.object->routineCount;
    const RoutineHandle handle{s.id};
    resume(s);
    return handle;
}

void RoutineScheduler::resume(RoutineState& s) {
    s.kind = WaitKind::None;
    s.predicate = nullptr;
    s.current.resume();
    if (s.finished) {
        s.cancelled = true;
        dirty_ = true;
    }
}

// Only marks the state, because a routine may stop itself while its own frame is executing. An
// unknown or already ended id does nothing.
void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& s : states_)
        if (s->id == handle.id && !s->cancelled) {
            s->cancelled = true;
            dirty_ = true;
        }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& s : states_)
        if (!s->cancelled && s->owner.get() == &owner) {
            s->cancelled = true;
            dirty_ = true;
        }
}

void RoutineScheduler::stopAll(GameObject& object) {
    for (auto& s : states_)
        if (!s->cancelled && s->object == &object) {
            s->cancelled = true;
            dirty_ = true;
        }
}

void RoutineScheduler::resumeDue() {
    const double now = time_.time();
    const double realNow = time_.unscaledTime();
    const std::uint64_t frame = time_.frameCount();
    // Routines started while resuming others wait for the next frame.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        // A wait requested in frame 7 is first looked at in frame 8.
        if (s.cancelled || s.finished || s.requestFrame >= frame) continue;
        if (!s.owner) {
            s.cancelled = true;
            dirty_ = true;
            continue;
        }
        bool due = false;
        switch (s.kind) {
        // A wait(1.5) begun at time 10.0 has wakeAt 11.5 and ends on the first later frame whose
        // time is at least 11.5, less the epsilon.
        case WaitKind::Scaled: due = now + wakeEpsilon >= s.wakeAt; break;
        case WaitKind::Unscaled: due = realNow + wakeEpsilon >= s.wakeAt; break;
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::Until: due = !s.predicate || s.predicate(); break;
        case WaitKind::None: due = false; break;
        }
        if (due) resume(s);
    }
    collect();
}

void RoutineScheduler::collect() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<std::unique_ptr<RoutineState>> keep;
    keep.reserve(states_.size());
    for (auto& s : states_) {
        if (!s->cancelled) {
            keep.push_back(std::move(s));
            continue;
        }
        // A live owner shows that the object still exists; without one the raw object pointer must
        // not be followed.
        if (s->owner) --s->object->routineCount;
        // With co_await otherRoutine() the child is held inside its parent's frame, so destroying
        // the root frees the nested routines too.
        s->root.destroy();
    }
    states_ = std::move(keep);
}

size_t RoutineScheduler::running() const {
    return static_cast<size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->cancelled; }));
}

} // namespace dig
