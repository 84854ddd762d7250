/*
 * Turns calls on a handle into changes to the engine's slot and extras. Each call looks the slot
 * up again through liveSlot, so a handle owns nothing and can be copied freely, and a null engine
 * or an ended tween makes the call do nothing. The engine must outlive its handles, as the pointer
 * to it is used unchecked beyond null.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>
#include <utility>

#include "platform/tween/TweenEngine.h"

namespace dig {

using detail::TweenFlag;

TweenHandle TweenHandle::delay(float seconds) const {
    // A negative, NaN or infinite delay becomes 0, so the tween cannot wait for ever.
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr; s && !s->has(TweenFlag::Started))
        s->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle TweenHandle::ease(Ease e) const {
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr) s->ease = e;
    return *this;
}

TweenHandle TweenHandle::unscaled(bool on) const {
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr) s->set(TweenFlag::Unscaled, on);
    return *this;
}

TweenHandle TweenHandle::onUpdate(std::function<void()> fn) const {
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr) {
        // The flag must match whether a callback is stored, as updates go by the flag; an empty
        // function clears both.
        s->set(TweenFlag::HasUpdate, static_cast<bool>(fn));
        engine_->extras_[slot_].onUpdate = std::move(fn);
    }
    return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    if (engine_ && engine_->liveSlot(*this)) engine_->extras_[slot_].onComplete = std::move(fn);
    return *this;
}

void TweenHandle::kill(bool complete) const {
    if (!engine_ || !engine_->liveSlot(*this)) return;
    if (complete) engine_->jumpToEnd(slot_);
    else engine_->endSilently(slot_);
}

void TweenHandle::pause() const {
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr) s->set(TweenFlag::Paused, true);
}

void TweenHandle::resume() const {
    if (auto* s = engine_ ? engine_->liveSlot(*this) : nullptr) s->set(TweenFlag::Paused, false);
}

bool TweenHandle::isPlaying() const {
    const auto* s = engine_ ? std::as_const(*engine_).liveSlot(*this) : nullptr;
    return s && !s->has(TweenFlag::Paused);
}

bool TweenHandle::hasEnded() const { return !engine_ || !std::as_const(*engine_).liveSlot(*this); }

WaitAwaiter TweenHandle::completion() const {
    // The lambda keeps its own copy, because the handle awaited may be a temporary.
    const TweenHandle self = *this;
    return until([self] { return self.hasEnded(); });
}

} // namespace dig
