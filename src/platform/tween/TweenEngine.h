#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/fwd.h"
#include "platform/tween/Axis.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSlot.h"

namespace dig {

class Image;
class Text;
class CanvasGroup;
class RectTransform;

/// Animates values towards targets over time. Every tween starts with ease-out quadratic easing, no delay
/// and scaled time; its start value is read when it starts (after its delay). Tweens update, and complete,
/// in the order they were made; a tween made during the current frame first updates with no time passed,
/// so a zero-length tween takes its end value at the next update, never at once. A tween whose target is
/// destroyed ends silently. Updates allocate nothing.
class TweenEngine {
public:
    /// Made by the runtime, which advances it once a frame.
    explicit TweenEngine(Runtime& runtime);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// Moves every tween on by one frame: scaled tweens by `scaledSeconds`, unscaled ones by `unscaledSeconds`.
    void advance(float scaledSeconds, float unscaledSeconds);

    // Transforms (the target is the object).
    /// World position to `position` over `seconds`.
    TweenHandle move(GameObject& object, glm::vec3 position, float seconds);
    /// Local position to `position` over `seconds`.
    TweenHandle moveLocal(GameObject& object, glm::vec3 position, float seconds);
    /// One axis of the world position to `value` over `seconds`; the other axes are left as they are.
    TweenHandle moveAxis(GameObject& object, Axis axis, float value, float seconds);
    /// One axis of the local position to `value` over `seconds`.
    TweenHandle moveLocalAxis(GameObject& object, Axis axis, float value, float seconds);
    /// World rotation to Euler angles in degrees, the shortest way; ends on exactly those angles.
    TweenHandle rotate(GameObject& object, glm::vec3 eulerDegrees, float seconds);
    /// World rotation to `rotation`, the shortest way.
    TweenHandle rotate(GameObject& object, glm::quat rotation, float seconds);
    /// Local rotation to Euler angles in degrees, the shortest way; ends on exactly those angles.
    TweenHandle rotateLocal(GameObject& object, glm::vec3 eulerDegrees, float seconds);
    /// Local rotation to `rotation`, the shortest way.
    TweenHandle rotateLocal(GameObject& object, glm::quat rotation, float seconds);
    /// Local scale to `scale` over `seconds`.
    TweenHandle scale(GameObject& object, glm::vec3 scale, float seconds);
    /// Local scale to `uniform` on all three axes over `seconds`.
    TweenHandle scale(GameObject& object, float uniform, float seconds);
    /// One axis of the local scale to `value` over `seconds`.
    TweenHandle scaleAxis(GameObject& object, Axis axis, float value, float seconds);
    /// Swings the local rotation about where it was for `seconds`: up to `strengthDegrees` about each axis,
    /// `swings` full back-and-forth swings in all (the vibrato), dying down to nothing when `fadeOut`;
    /// ends on the rotation it started from.
    TweenHandle shakeRotation(GameObject& object, float seconds, glm::vec3 strengthDegrees, float swings,
                              bool fadeOut = true);

    // User interface (the target is the component).
    /// Image colour alpha (0..1) to `alpha` over `seconds`.
    TweenHandle fade(Image& image, float alpha, float seconds);
    /// Text colour alpha (0..1) to `alpha` over `seconds`.
    TweenHandle fade(Text& text, float alpha, float seconds);
    /// Group opacity (0..1) to `alpha` over `seconds`.
    TweenHandle fade(CanvasGroup& group, float alpha, float seconds);
    /// Fill amount (0..1) to `amount` over `seconds`.
    TweenHandle fill(Image& image, float amount, float seconds);
    /// Anchored position to `position` (canvas units) over `seconds`.
    TweenHandle anchorMove(RectTransform& rect, glm::vec2 position, float seconds);
    /// Changes the shown text from what it holds to `text` over `seconds`, writing `text` over it one
    /// character at a time from the first; markup tags are never counted as characters.
    TweenHandle reveal(Text& label, std::string text, float seconds);

    /// Any float, from `from` to `to` over `seconds`, handed to `set` on every update. With an `owner`,
    /// the tween is killed, paused and ended with that object or component.
    TweenHandle value(float from, float to, float seconds, std::function<void(float)> set,
                      const Object* owner = nullptr);

    // By target (an object for transform tweens, the component for user-interface tweens).
    /// Ends every tween of `target`; with `complete` each first jumps to its end and runs its callbacks.
    /// Returns how many were ended.
    int kill(const Object& target, bool complete = false);
    /// Holds every tween of `target` where it is; returns how many.
    int pause(const Object& target);
    /// Lets paused tweens of `target` run on; returns how many.
    int resume(const Object& target);
    /// True while `target` has a tween that has not ended (paused ones count).
    [[nodiscard]] bool isTweening(const Object& target) const;
    /// Ends every tween without callbacks.
    void killAll();
    /// Tweens that have not ended.
    [[nodiscard]] std::size_t activeCount() const;

private:
    friend class TweenHandle;
    using Slot = detail::TweenSlot;
    using Kind = detail::TweenKind;

    TweenHandle start(Kind kind, const Object* owner, void* target, float seconds);
    /// The slot of a handle whose tween has not ended, or nullptr.
    [[nodiscard]] Slot* liveSlot(const TweenHandle& h);
    [[nodiscard]] const Slot* liveSlot(const TweenHandle& h) const;
    void jumpToEnd(std::uint32_t index);
    void finish(std::uint32_t index, bool complete);
    void endSilently(std::uint32_t index);
    void compact();

    Runtime& runtime_;
    std::vector<detail::TweenSlot> slots_;
    std::deque<detail::TweenExtras> extras_; // a deque: callbacks may add tweens while one of them runs
    std::vector<std::uint32_t> order_;       // live slots in the order they were made
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    bool dirty_ = false;
};

} // namespace dig
