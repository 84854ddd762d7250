#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Component.h" // before anything that includes GameObject.h
#include "platform/core/Runtime.h"
#include "platform/tween/TweenValues.h"

namespace dig {

using detail::SlotState;
using detail::TweenFlag;

namespace {
// Clocks sum float frame times; without a little slack a 1 s tween at 60 Hz could end a frame late.
constexpr double endSlack = 1e-6;
// Targets and their life tokens lie all over the heap; asking for them a few tweens early hides the wait.
constexpr std::size_t prefetchAhead = 8;
constexpr std::size_t cacheLine = 64;

void prefetchTargetOf(const detail::TweenSlot& s) {
    if (s.life) __builtin_prefetch(s.life);
    if (s.target) {
        __builtin_prefetch(s.target);
        __builtin_prefetch(static_cast<const char*>(s.target) + cacheLine);
    }
}
} // namespace

TweenEngine::TweenEngine(Runtime& runtime) : runtime_(runtime) {}
TweenEngine::~TweenEngine() = default;

TweenHandle TweenEngine::start(Kind kind, const Object* owner, void* target, float seconds) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        extras_.emplace_back();
    }
    Slot& s = slots_[index];
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.kind = kind;
    s.state = SlotState::Live;
    s.duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; // bad data never hangs a tween
    s.createdFrame = static_cast<std::uint32_t>(runtime_.time().frameCount());
    s.set(TweenFlag::Fresh, true);
    s.target = target;
    detail::TweenExtras& x = extras_[index];
    if (owner) {
        x.life = owner->lifeToken();
        s.life = x.life.get();
    }
    order_.push_back(index);
    ++live_;
    return TweenHandle(this, index, generation);
}

TweenEngine::Slot* TweenEngine::liveSlot(const TweenHandle& h) {
    return const_cast<Slot*>(std::as_const(*this).liveSlot(h));
}

const TweenEngine::Slot* TweenEngine::liveSlot(const TweenHandle& h) const {
    if (h.engine_ != this || h.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot_];
    if (s.generation != h.generation_ || s.state != SlotState::Live || s.targetLost()) return nullptr;
    return &s;
}

void TweenEngine::advance(float scaledSeconds, float unscaledSeconds) {
    const auto frame = static_cast<std::uint32_t>(runtime_.time().frameCount());
    // Tweens made by callbacks during this pass wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + prefetchAhead < count) prefetchTargetOf(slots_[order_[i + prefetchAhead]]);
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        // Most tweens are running moves without callbacks: they take the short way.
        constexpr std::uint8_t lookCloser = TweenFlag::Paused | TweenFlag::Fresh | TweenFlag::HasUpdate;
        if (s.state == SlotState::Live && (s.flags & (lookCloser | TweenFlag::Started)) == TweenFlag::Started &&
            !s.targetLost()) {
            s.clock += s.has(TweenFlag::Unscaled) ? unscaledSeconds : scaledSeconds;
            const double active = s.clock - s.delay;
            if (active + endSlack < 0.0) continue;
            if (active + endSlack < s.duration) {
                const float e = eased(s.ease, static_cast<float>(std::max(active, 0.0) / s.duration));
                if (!detail::applyMoveProgress(s, e)) detail::applyProgress(s, extras_[index], e);
            } else {
                detail::applyEnd(s, extras_[index]);
                finish(index, true);
            }
            continue;
        }
        if (s.state != SlotState::Live || s.has(TweenFlag::Paused)) continue;
        if (s.targetLost()) {
            endSilently(index);
            continue;
        }
        double dt = s.has(TweenFlag::Unscaled) ? unscaledSeconds : scaledSeconds;
        if (s.has(TweenFlag::Fresh)) {
            s.set(TweenFlag::Fresh, false);
            if (s.createdFrame == frame) dt = 0.0; // made earlier in this frame: no time has passed for it
        }
        s.clock += dt;
        const double active = s.clock - s.delay;
        if (active + endSlack < 0.0) continue;
        detail::TweenExtras& x = extras_[index];
        if (!s.has(TweenFlag::Started)) {
            detail::captureStart(s, x);
            s.set(TweenFlag::Started, true);
        }
        const bool done = active + endSlack >= s.duration;
        if (done) {
            detail::applyEnd(s, x);
        } else {
            const float p = static_cast<float>(std::max(active, 0.0) / s.duration);
            detail::applyProgress(s, x, eased(s.ease, p));
        }
        if (s.has(TweenFlag::HasUpdate)) {
            const std::uint32_t generation = s.generation;
            x.onUpdate();
            // The callback may have ended this tween, or made others (which can move the slots).
            const Slot& after = slots_[index];
            if (after.generation != generation || after.state != SlotState::Live) continue;
        }
        if (done) finish(index, true);
    }
    compact();
}

// Ends a live tween; with `complete` its completion callback runs (after its end value was written).
void TweenEngine::finish(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    s.state = SlotState::Ended;
    ++s.generation;
    --live_;
    dirty_ = true;
    if (!complete) return;
    // Moved out: the callback may make tweens that grow the storage, or kill this one again.
    std::function<void()> done = std::move(extras_[index].onComplete);
    extras_[index].onComplete = nullptr;
    if (done) done();
}

void TweenEngine::endSilently(std::uint32_t index) { finish(index, false); }

void TweenEngine::jumpToEnd(std::uint32_t index) {
    Slot& s = slots_[index];
    detail::TweenExtras& x = extras_[index];
    if (!s.has(TweenFlag::Started)) {
        detail::captureStart(s, x);
        s.set(TweenFlag::Started, true);
    }
    detail::applyEnd(s, x);
    if (s.has(TweenFlag::HasUpdate)) {
        const std::uint32_t generation = s.generation;
        x.onUpdate();
        const Slot& after = slots_[index];
        if (after.generation != generation || after.state != SlotState::Live) return;
    }
    finish(index, true);
}

void TweenEngine::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::size_t kept = 0;
    for (const std::uint32_t index : order_) {
        Slot& s = slots_[index];
        if (s.state == SlotState::Live) {
            order_[kept++] = index;
            continue;
        }
        s.state = SlotState::Free;
        s.life = nullptr;
        s.target = nullptr;
        extras_[index] = detail::TweenExtras{}; // lets go of the callbacks' captures
        free_.push_back(index);
    }
    order_.resize(kept);
}

int TweenEngine::kill(const Object& target, bool complete) {
    int ended = 0;
    // Callbacks of completed tweens may add tweens; those are not this call's business.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        const Slot& s = slots_[index];
        if (s.state != SlotState::Live || s.owner() != &target) continue;
        ++ended;
        if (complete) jumpToEnd(index);
        else endSilently(index);
    }
    return ended;
}

int TweenEngine::pause(const Object& target) {
    int n = 0;
    for (const std::uint32_t index : order_) {
        Slot& s = slots_[index];
        if (s.state == SlotState::Live && s.owner() == &target && !s.has(TweenFlag::Paused)) {
            s.set(TweenFlag::Paused, true);
            ++n;
        }
    }
    return n;
}

int TweenEngine::resume(const Object& target) {
    int n = 0;
    for (const std::uint32_t index : order_) {
        Slot& s = slots_[index];
        if (s.state == SlotState::Live && s.owner() == &target && s.has(TweenFlag::Paused)) {
            s.set(TweenFlag::Paused, false);
            ++n;
        }
    }
    return n;
}

bool TweenEngine::isTweening(const Object& target) const {
    return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t index) {
        const Slot& s = slots_[index];
        return s.state == SlotState::Live && s.owner() == &target;
    });
}

void TweenEngine::killAll() {
    for (const std::uint32_t index : order_)
        if (slots_[index].state == SlotState::Live) endSilently(index);
}

std::size_t TweenEngine::activeCount() const { return live_; }

} // namespace dig
