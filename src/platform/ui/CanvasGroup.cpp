/*
 * Clamps the group's opacity to 0..1 and registers its fields by name; direct writes to alpha skip
 * the clamp.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/data/Reflect.h"

namespace dig {

void CanvasGroup::setAlpha(float a) { alpha = std::clamp(a, 0.0f, 1.0f); }

DIG_REGISTER_TYPE(CanvasGroup, t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace dig
