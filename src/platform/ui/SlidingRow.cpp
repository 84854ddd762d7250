/*
 * Slides a row by changing x on the RectTransform of its own object, which holds the only copy of
 * the position. Drags and arrow steps all pass through moveTo, which keeps x in range; a release
 * or an arrow step then settles the row.
 */
#include "platform/ui/SlidingRow.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Reflect.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace dig {

float SlidingRow::offset() const {
    const auto* r = getComponent<RectTransform>();
    return r ? r->anchoredPosition.x : 0.0f;
}

void SlidingRow::moveTo(float x) {
    auto* r = getComponent<RectTransform>();
    if (!r) return;
    // std::clamp needs its lower bound first, so the limits are sorted in case minX exceeds maxX.
    r->anchoredPosition.x = std::clamp(x, std::min(minX, maxX), std::max(minX, maxX));
}

void SlidingRow::settle() {
    if (step <= 0.0f) return;
    const float base = maxX;
    // Rest positions count from maxX: with maxX 0 and step 200, offset -330 gives -1.65, rounds to
    // -2 and lands on -400.
    moveTo(base + std::round((offset() - base) / step) * step);
}

// A drag starts once the finger has slid some way: that way counts too.
void SlidingRow::dragStarted(const PointerEvent& e) { moveTo(offset() + e.delta.x); }
void SlidingRow::dragged(const PointerEvent& e) { moveTo(offset() + e.delta.x); }

void SlidingRow::dragEnded(const PointerEvent& e) {
    moveTo(offset() + e.delta.x);
    settle();
}

void SlidingRow::slideLeft() {
    moveTo(offset() - step);
    settle();
}

void SlidingRow::slideRight() {
    moveTo(offset() + step);
    settle();
}

DIG_REGISTER_TYPE(SlidingRow, t) {
    t.field("minX", &SlidingRow::minX);
    t.field("maxX", &SlidingRow::maxX);
    t.field("step", &SlidingRow::step);
    t.method("slideLeft", &SlidingRow::slideLeft);
    t.method("slideRight", &SlidingRow::slideRight);
}

} // namespace dig
