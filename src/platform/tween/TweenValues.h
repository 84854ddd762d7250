#pragma once
// Reading and writing the value each kind of tween drives.
#include "platform/tween/TweenSlot.h"

namespace dig::detail {

/// Reads the start value from the target (when the tween starts, after its delay).
void captureStart(TweenSlot& s, TweenExtras& x);
/// Writes the value at eased progress `e` (0..1, a little beyond for overshooting easings).
void applyProgress(TweenSlot& s, TweenExtras& x, float e);
/// Writes the exact end value.
void applyEnd(TweenSlot& s, TweenExtras& x);

} // namespace dig::detail
