/*
 * Registers a zone with the runtime's Zone2DSystem when it is switched on, withdraws it when it is
 * switched off, and works out the rectangle that system compares.
 */
#include "platform/ui/Zone2D.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Zone2DSystem.h"

namespace dig {

void Zone2D::switchedOn() { runtime().service<Zone2DSystem>().add(*this); }
void Zone2D::switchedOff() { runtime().service<Zone2DSystem>().remove(*this); }

UiRect Zone2D::rect() const {
    const auto* element = getComponent<RectTransform>();
    if (!element) return {};
    const UiRect own = UiLayout::rectOf(*element);
    // Both sides must be positive: a size of (50, 0) still gives the element's own rectangle.
    if (size.x <= 0.0f || size.y <= 0.0f) return own;
    const glm::vec2 half = size * 0.5f;
    return {own.centre() - half, own.centre() + half};
}

DIG_REGISTER_TYPE(Zone2D, t) {
    t.field("isTrigger", &Zone2D::isTrigger);
    t.field("size", &Zone2D::size);
}

} // namespace dig
