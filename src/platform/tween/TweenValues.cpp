/*
 * Reads and writes the value a tween drives, with the slot's kind choosing both the union member
 * and the type the target is cast to. captureStart must run once before the first applyProgress,
 * as it fills in the start values that the blending uses. applyProgress then writes the value for
 * a progress e, and applyEnd writes the final one, falling back on applyProgress at 1 where no
 * exact end is stored. A new kind needs a matching case in captureStart and applyProgress.
 */
#include "platform/tween/TweenValues.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dig::detail {

namespace {
constexpr float twoPi = 6.28318530717959f;

Transform& transformOf(TweenSlot& s) { return *static_cast<Transform*>(s.target); }
// The cast is unchecked: the target must still exist, and T must be the type the tween was started
// with.
template <class T> T& targetOf(TweenSlot& s) { return *static_cast<T*>(s.target); }

// Nothing limits e here, so a value outside 0..1 runs past the ends: from 2 to 10, 0.25 gives 4
// and 1.1 gives 10.8.
float mix(float a, float b, float e) { return a + (b - a) * e; }
glm::vec3 mix(glm::vec3 a, glm::vec3 b, float e) { return a + (b - a) * e; }
glm::vec2 mix(glm::vec2 a, glm::vec2 b, float e) { return a + (b - a) * e; }

// Reads the whole vector back on each write, so the other two axes keep whatever they hold now: at
// (1, 2, 3), axis 1 and v = 5 give (1, 5, 3). The default case serves LocalScaleAxis.
void writeAxis(TweenSlot& s, float v) {
    Transform& t = transformOf(s);
    switch (s.kind) {
    case TweenKind::PositionAxis: {
        glm::vec3 p = t.position();
        p[s.axis] = v;
        t.setPosition(p);
        break;
    }
    case TweenKind::LocalPositionAxis: {
        glm::vec3 p = t.localPosition();
        p[s.axis] = v;
        t.setLocalPosition(p);
        break;
    }
    default: {
        glm::vec3 c = t.localScale();
        c[s.axis] = v;
        t.setLocalScale(c);
        break;
    }
    }
}

void writeRotation(TweenSlot& s, glm::quat q) {
    if (s.kind == TweenKind::Rotation) transformOf(s).setRotation(q);
    else transformOf(s).setLocalRotation(q);
}

// The target text's first n characters, then what the old text still has past its first n.
void writeRevealed(TweenSlot& s, TweenExtras& x, int n) {
    // With plain text, going from "Hello" to "Bye", n = 2 gives "By" + "llo" and n = 5 leaves
    // "Bye". n counts characters while the strings are cut at byte offsets, hence the two
    // prefixBytes calls.
    Text& label = targetOf<Text>(s);
    const std::size_t head = Text::prefixBytes(x.toText, n, label.richText);
    // append throws if its start lies past the end of the string, so the offset is capped at the
    // old text's size.
    const std::size_t tail = std::min(Text::prefixBytes(x.fromText, n, label.richText), x.fromText.size());
    // Writing into the existing string reuses the room reserved by captureStart.
    label.text.assign(x.toText, 0, head);
    label.text.append(x.fromText, tail, std::string::npos);
}
} // namespace

void captureStart(TweenSlot& s, TweenExtras& x) {
    TweenValues& v = s.values;
    switch (s.kind) {
    case TweenKind::Position: v.vec3.from = transformOf(s).position(); break;
    case TweenKind::LocalPosition: v.vec3.from = transformOf(s).localPosition(); break;
    case TweenKind::PositionAxis: v.scalar.from = transformOf(s).position()[s.axis]; break;
    case TweenKind::LocalPositionAxis: v.scalar.from = transformOf(s).localPosition()[s.axis]; break;
    case TweenKind::Rotation: v.rotation.from = transformOf(s).rotation(); break;
    case TweenKind::LocalRotation: v.rotation.from = transformOf(s).localRotation(); break;
    case TweenKind::LocalScale: v.vec3.from = transformOf(s).localScale(); break;
    case TweenKind::LocalScaleAxis: v.scalar.from = transformOf(s).localScale()[s.axis]; break;
    case TweenKind::ShakeRotation:
        v.shake.base = transformOf(s).localRotation();
        x.endEuler = transformOf(s).localEulerAngles(); // ends where it was, Euler angles as reported
        break;
    case TweenKind::ImageAlpha: v.scalar.from = targetOf<Image>(s).alpha(); break;
    case TweenKind::TextAlpha: v.scalar.from = targetOf<Text>(s).alpha(); break;
    case TweenKind::GroupAlpha: v.scalar.from = targetOf<CanvasGroup>(s).alpha; break;
    case TweenKind::Fill: v.scalar.from = targetOf<Image>(s).fillAmount; break;
    case TweenKind::AnchoredPosition: v.vec2.from = targetOf<RectTransform>(s).anchoredPosition; break;
    case TweenKind::TextReveal: {
        Text& label = targetOf<Text>(s);
        x.fromText = label.text;
        // No clamped count equals -1, so the first update writes the label even when n is 0.
        v.text.shown = -1;
        // The longer text sets the length, so leftover old characters are walked off too: "Hello"
        // to "Bye" takes 5 steps, not 3.
        v.text.length =
            std::max(Text::countVisible(x.toText, label.richText), Text::countVisible(x.fromText, label.richText));
        // A mixed text holds at most all of both strings, so the sum of their sizes is enough.
        label.text.reserve(x.toText.size() + x.fromText.size()); // updates then never allocate
        break;
    }
    case TweenKind::Value: break; // its start value was given
    }
}

void applyProgress(TweenSlot& s, TweenExtras& x, float e) {
    TweenValues& v = s.values;
    switch (s.kind) {
    case TweenKind::Position: transformOf(s).setPosition(mix(v.vec3.from, v.vec3.to, e)); break;
    case TweenKind::LocalPosition: transformOf(s).setLocalPosition(mix(v.vec3.from, v.vec3.to, e)); break;
    case TweenKind::LocalScale: transformOf(s).setLocalScale(mix(v.vec3.from, v.vec3.to, e)); break;
    case TweenKind::PositionAxis:
    case TweenKind::LocalPositionAxis:
    case TweenKind::LocalScaleAxis: writeAxis(s, mix(v.scalar.from, v.scalar.to, e)); break;
    case TweenKind::Rotation:
    // slerp takes the shorter arc, flipping the sign of one quaternion if needed.
    case TweenKind::LocalRotation: writeRotation(s, glm::slerp(v.rotation.from, v.rotation.to, e)); break;
    case TweenKind::ShakeRotation: {
        // With strength 10, 2 swings and fading, e = 0.125 gives a sine of 1 and a fade of 0.875,
        // so 8.75 degrees.
        const float fade = s.has(FadeOut) ? 1.0f - e : 1.0f;
        const glm::vec3 offset = v.shake.strength * (std::sin(twoPi * v.shake.swings * e) * fade);
        // The offset is applied to the stored base and not to the current rotation, so errors do
        // not build up; multiplying on the right swings about the object's own axes.
        transformOf(s).setLocalRotation(v.shake.base * Transform::fromEuler(offset));
        break;
    }
    case TweenKind::ImageAlpha: targetOf<Image>(s).setAlpha(mix(v.scalar.from, v.scalar.to, e)); break;
    case TweenKind::TextAlpha: targetOf<Text>(s).setAlpha(mix(v.scalar.from, v.scalar.to, e)); break;
    case TweenKind::GroupAlpha: targetOf<CanvasGroup>(s).setAlpha(mix(v.scalar.from, v.scalar.to, e)); break;
    case TweenKind::Fill: targetOf<Image>(s).setFillAmount(mix(v.scalar.from, v.scalar.to, e)); break;
    case TweenKind::AnchoredPosition:
        targetOf<RectTransform>(s).setAnchoredPosition(mix(v.vec2.from, v.vec2.to, e));
        break;
    case TweenKind::TextReveal: {
        // The cast drops the fraction: with length 5, e = 0.5 gives 2, and the fifth character
        // waits until e reaches 1. The clamp keeps the count in range if e strays outside 0..1.
        const int n = std::clamp(static_cast<int>(e * static_cast<float>(v.text.length)), 0, v.text.length);
        // Several updates can fall on the same count, and the label is rebuilt just when it
        // changes.
        if (n != v.text.shown) {
            writeRevealed(s, x, n);
            v.text.shown = n;
        }
        break;
    }
    case TweenKind::Value:
        // Calling an empty std::function would throw, so a tween without a setter just runs out
        // its time.
        if (x.setter) x.setter(mix(v.scalar.from, v.scalar.to, e));
        break;
    }
}

// Rotations and shakes finish on stored angles because a quaternion does not keep which Euler
// angles were asked for, and a shake's sine need not be zero at the end. For a Value tween the
// default case hands the setter its last value.
void applyEnd(TweenSlot& s, TweenExtras& x) {
    TweenValues& v = s.values;
    switch (s.kind) {
    case TweenKind::Rotation:
        if (s.has(EulerEnd)) transformOf(s).setEulerAngles(x.endEuler);
        else transformOf(s).setRotation(v.rotation.to);
        break;
    case TweenKind::LocalRotation:
        if (s.has(EulerEnd)) transformOf(s).setLocalEulerAngles(x.endEuler);
        else transformOf(s).setLocalRotation(v.rotation.to);
        break;
    case TweenKind::ShakeRotation: transformOf(s).setLocalEulerAngles(x.endEuler); break;
    // Passes the whole new text through setText, whatever count was shown last.
    case TweenKind::TextReveal: targetOf<Text>(s).setText(x.toText); break;
    default: applyProgress(s, x, 1.0f); break;
    }
}

} // namespace dig::detail
