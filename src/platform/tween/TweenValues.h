#pragma once
// Reading and writing the value each kind of tween drives.
#include "platform/core/Transform.h"
#include "platform/tween/TweenSlot.h"

namespace dig::detail {

/// Reads the start value from the target (when the tween starts, after its delay).
void captureStart(TweenSlot& s, TweenExtras& x);
/// Writes the value at eased progress `e` (0..1, a little beyond for overshooting easings).
void applyProgress(TweenSlot& s, TweenExtras& x, float e);
/// applyProgress for the kinds most tweens are (moves and scales), without its general dispatch; false,
/// writing nothing, for every other kind.
inline bool applyMoveProgress(TweenSlot& s, float e) {
    // Only these kinds have a transform for a target; the others may have none.
    if (s.kind != TweenKind::Position && s.kind != TweenKind::LocalPosition && s.kind != TweenKind::LocalScale)
        return false;
    auto& t = *static_cast<Transform*>(s.target);
    const glm::vec3 v = s.values.vec3.from + (s.values.vec3.to - s.values.vec3.from) * e;
    if (s.kind == TweenKind::Position) t.setPosition(v);
    else if (s.kind == TweenKind::LocalPosition) t.setLocalPosition(v);
    else t.setLocalScale(v);
    return true;
}
/// Writes the exact end value.
void applyEnd(TweenSlot& s, TweenExtras& x);

} // namespace dig::detail
