// The tween engine's ways of starting each kind of tween.
#include <utility>

#include "platform/core/Component.h" // brings GameObject.h in the order it needs
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dig {

using detail::TweenFlag;
using detail::TweenKind;

namespace {
// The byte later indexes straight into a glm::vec3, so the values of Axis must lie in 0..2, in the
// order x, y, z.
std::uint8_t axisIndex(Axis a) { return static_cast<std::uint8_t>(a); }
} // namespace

// The handle's slot_ indexes both slots_ and extras_. Just the end value is filled in here;
// captureStart reads the start value from the transform, so a move made during the delay is taken
// into account.
TweenHandle TweenEngine::move(GameObject& object, glm::vec3 position, float seconds) {
    TweenHandle h = start(TweenKind::Position, &object, &object.transform(), seconds);
    slots_[h.slot_].values.vec3.to = position;
    return h;
}

TweenHandle TweenEngine::moveLocal(GameObject& object, glm::vec3 position, float seconds) {
    TweenHandle h = start(TweenKind::LocalPosition, &object, &object.transform(), seconds);
    slots_[h.slot_].values.vec3.to = position;
    return h;
}

// The kind decides which member of the values union is read, so an axis tween must fill scalar,
// not vec3. Tweens on different axes of one object can run side by side, since each update
// replaces just its own component.
TweenHandle TweenEngine::moveAxis(GameObject& object, Axis axis, float value, float seconds) {
    TweenHandle h = start(TweenKind::PositionAxis, &object, &object.transform(), seconds);
    slots_[h.slot_].axis = axisIndex(axis);
    slots_[h.slot_].values.scalar.to = value;
    return h;
}

TweenHandle TweenEngine::moveLocalAxis(GameObject& object, Axis axis, float value, float seconds) {
    TweenHandle h = start(TweenKind::LocalPositionAxis, &object, &object.transform(), seconds);
    slots_[h.slot_].axis = axisIndex(axis);
    slots_[h.slot_].values.scalar.to = value;
    return h;
}

// The quaternion overload sets up the turn; the flag and the stored angles then make applyEnd
// write the angles themselves. From no rotation to (0, 270, 0) the object turns 90 degrees the
// other way, yet its end is written as 270.
TweenHandle TweenEngine::rotate(GameObject& object, glm::vec3 eulerDegrees, float seconds) {
    TweenHandle h = rotate(object, Transform::fromEuler(eulerDegrees), seconds);
    slots_[h.slot_].set(TweenFlag::EulerEnd, true);
    extras_[h.slot_].endEuler = eulerDegrees;
    return h;
}

TweenHandle TweenEngine::rotate(GameObject& object, glm::quat rotation, float seconds) {
    TweenHandle h = start(TweenKind::Rotation, &object, &object.transform(), seconds);
    // slerp expects unit quaternions, so one of another length is normalised before it is stored.
    slots_[h.slot_].values.rotation.to = glm::normalize(rotation);
    return h;
}

TweenHandle TweenEngine::rotateLocal(GameObject& object, glm::vec3 eulerDegrees, float seconds) {
    TweenHandle h = rotateLocal(object, Transform::fromEuler(eulerDegrees), seconds);
    slots_[h.slot_].set(TweenFlag::EulerEnd, true);
    extras_[h.slot_].endEuler = eulerDegrees;
    return h;
}

TweenHandle TweenEngine::rotateLocal(GameObject& object, glm::quat rotation, float seconds) {
    TweenHandle h = start(TweenKind::LocalRotation, &object, &object.transform(), seconds);
    slots_[h.slot_].values.rotation.to = glm::normalize(rotation);
    return h;
}

TweenHandle TweenEngine::scale(GameObject& object, glm::vec3 scale, float seconds) {
    TweenHandle h = start(TweenKind::LocalScale, &object, &object.transform(), seconds);
    slots_[h.slot_].values.vec3.to = scale;
    return h;
}

TweenHandle TweenEngine::scale(GameObject& object, float uniform, float seconds) {
    return scale(object, glm::vec3(uniform), seconds);
}

TweenHandle TweenEngine::scaleAxis(GameObject& object, Axis axis, float value, float seconds) {
    TweenHandle h = start(TweenKind::LocalScaleAxis, &object, &object.transform(), seconds);
    slots_[h.slot_].axis = axisIndex(axis);
    slots_[h.slot_].values.scalar.to = value;
    return h;
}

// There is no end value to store: captureStart records the rotation to swing about and to finish
// on. The swings are full sine periods, so 2 ends back at the centre, while 2.25 without fading
// reaches full strength and then snaps back.
TweenHandle TweenEngine::shakeRotation(GameObject& object, float seconds, glm::vec3 strengthDegrees, float swings,
                                       bool fadeOut) {
    TweenHandle h = start(TweenKind::ShakeRotation, &object, &object.transform(), seconds);
    // This reference points into a vector, so it must not be kept across another start, which may
    // grow slots_.
    Slot& s = slots_[h.slot_];
    s.values.shake.strength = strengthDegrees;
    s.values.shake.swings = swings;
    s.set(TweenFlag::FadeOut, fadeOut);
    return h;
}

// The component is both owner and target, so by-target calls must name the image, not its
// GameObject. The target is stored as void* and cast back to Image*, so the pointer passed here
// must be of exactly the type that goes with the kind.
TweenHandle TweenEngine::fade(Image& image, float alpha, float seconds) {
    TweenHandle h = start(TweenKind::ImageAlpha, &image, &image, seconds);
    slots_[h.slot_].values.scalar.to = alpha;
    return h;
}

TweenHandle TweenEngine::fade(Text& text, float alpha, float seconds) {
    TweenHandle h = start(TweenKind::TextAlpha, &text, &text, seconds);
    slots_[h.slot_].values.scalar.to = alpha;
    return h;
}

TweenHandle TweenEngine::fade(CanvasGroup& group, float alpha, float seconds) {
    TweenHandle h = start(TweenKind::GroupAlpha, &group, &group, seconds);
    slots_[h.slot_].values.scalar.to = alpha;
    return h;
}

TweenHandle TweenEngine::fill(Image& image, float amount, float seconds) {
    TweenHandle h = start(TweenKind::Fill, &image, &image, seconds);
    slots_[h.slot_].values.scalar.to = amount;
    return h;
}

TweenHandle TweenEngine::anchorMove(RectTransform& rect, glm::vec2 position, float seconds) {
    TweenHandle h = start(TweenKind::AnchoredPosition, &rect, &rect, seconds);
    slots_[h.slot_].values.vec2.to = position;
    return h;
}

// The new text lives in the extras because the union cannot hold a string. The old text and the
// character counts are taken by captureStart, which therefore needs toText to be set first.
TweenHandle TweenEngine::reveal(Text& label, std::string text, float seconds) {
    TweenHandle h = start(TweenKind::TextReveal, &label, &label, seconds);
    extras_[h.slot_].toText = std::move(text);
    return h;
}

// Both ends are known at the call, so captureStart reads nothing for this kind. Without an owner
// no object's destruction ends the tween, so whatever the setter refers to must outlive it.
TweenHandle TweenEngine::value(float from, float to, float seconds, std::function<void(float)> set,
                               const Object* owner) {
    TweenHandle h = start(TweenKind::Value, owner, nullptr, seconds);
    slots_[h.slot_].values.scalar.from = from;
    slots_[h.slot_].values.scalar.to = to;
    extras_[h.slot_].setter = std::move(set);
    return h;
}

} // namespace dig
