/*
 * Drives the element by one wrapped distance, travelled_, from which both x and the bump height
 * follow. started must read the resting height before frame first overwrites it.
 */
#include "flow/DriveAcross.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace dig {

namespace {
constexpr float kBumpsPerUnit = 0.045f; // radians of the bump wave per canvas unit driven
}

void DriveAcross::started() {
    if (const auto* rect = object().getComponent<RectTransform>()) baseY_ = rect->anchoredPosition.y;
}

void DriveAcross::frame() {
    auto* rect = object().getComponent<RectTransform>();
    if (!rect) return;
    const float length = std::abs(toX - fromX);
    // A length of zero would make the fmod below return NaN.
    if (length <= 0.0f || speed <= 0.0f) return;
    // The overshoot is kept at the wrap: with a length of 1600, 1598 + 3 gives 1.
    travelled_ = std::fmod(travelled_ + speed * runtime().time().deltaTime(), length);
    const float direction = toX >= fromX ? 1.0f : -1.0f;
    // The absolute sine turns each half wave into one bump, about 70 units long (pi / 0.045), and
    // a positive bob never dips below baseY_.
    rect->anchoredPosition = {fromX + direction * travelled_,
                              baseY_ + bob * std::abs(std::sin(travelled_ * kBumpsPerUnit))};
}

DIG_REGISTER_TYPE(DriveAcross, t) {
    t.field("fromX", &DriveAcross::fromX);
    t.field("toX", &DriveAcross::toX);
    t.field("speed", &DriveAcross::speed);
    t.field("bob", &DriveAcross::bob);
}

} // namespace dig
