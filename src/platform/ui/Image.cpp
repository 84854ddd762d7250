/*
 * Clamps opacity and fill to 0..1 and registers the image's fields by name; setColor and direct
 * field writes store what they are given, unclamped.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/data/Reflect.h"

namespace dig {

void Image::setAlpha(float a) { color.a = std::clamp(a, 0.0f, 1.0f); }

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

DIG_REGISTER_TYPE(Image, t) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillMethod", &Image::fillMethod);
    t.field("raycastTarget", &Image::raycastTarget);
}

} // namespace dig
