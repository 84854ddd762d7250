/*
 * Registers the layout fields by name for reflection; UiLayout is what turns them into rectangles
 * on the canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(RectTransform, t) {
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
}

} // namespace dig
