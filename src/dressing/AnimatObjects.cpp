/*
 * Runs three independent looping cues on tweens: a material swap, a scale pulse and a vertical
 * bob. started() launches the ones that are switched on, and each loop keeps going by calling its
 * own method again when its last tween completes. The callbacks hold Refs and look them up on
 * completion, so a loop ends once its component or target is gone. The blink rechecks its switch
 * every cycle; the pulse and the bob read theirs only at the start.
 */
#include "dressing/AnimatObjects.h"

#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr float kBlinkHalfSeconds = 0.2f;
constexpr float kPulseHalfSeconds = 0.2f;
constexpr float kPulseFullScale = 1.0f;
constexpr float kBobSeconds = 1.5f;
constexpr float kBobBottom = 0.0f;
} // namespace

void AnimatObjects::started() {
    const glm::vec3 s = transform().localScale();
    // The scale and the renderer must be stored before the blink starts: its timing tweens run to
    // this scale, and the default of 1 would resize an object scaled differently.
    xValue = s.x;
    yValue = s.y;
    zValue = s.z;
    blinkObject = getComponent<MeshRenderer>();
    if (blinking) BlinkingObject();
    if (animatPointingArea) pulse();
    if (animatUpDown) bob();
}

void AnimatObjects::show(const Ref<Material>& material, const char* field) {
    MeshRenderer* renderer = blinkObject.get();
    if (!renderer) return runtime().log().write("AnimatObjects: no MeshRenderer on " + object().path());
    if (!material) return reportUnset(*this, field);
    renderer->setMaterial(material.get());
}

// Each half is a tween of the scale to the object's own scale: it only measures the time.
void AnimatObjects::BlinkingObject() {
    // Tested once per cycle, so switching off never cuts a cycle short. Turned off 0.1 s in, the
    // object still gets mat2 at 0.2 s and mat1 at 0.4 s, and then the loop stops.
    if (!blinking) return;
    TweenEngine& tweens = runtime().tweens();
    const glm::vec3 own{xValue, yValue, zValue};
    Ref<AnimatObjects> self(this);
    tweens.scale(object(), own, kBlinkHalfSeconds).onComplete([self, own] {
        AnimatObjects* me = self.get();
        if (!me) return;
        me->show(me->mat2, "mat2");
        me->runtime().tweens().scale(me->object(), own, kBlinkHalfSeconds).onComplete([self] {
            AnimatObjects* again = self.get();
            if (!again) return;
            again->show(again->mat1, "mat1");
            again->BlinkingObject();
        });
    });
}

void AnimatObjects::pulse() {
    GameObject* area = animateArea.get();
    if (!area) return reportUnset(*this, "animateArea");
    Ref<AnimatObjects> self(this);
    Ref<GameObject> target(area);
    runtime().tweens().scale(*area, kPulseFullScale, kPulseHalfSeconds).onComplete([self, target] {
        AnimatObjects* me = self.get();
        GameObject* a = target.get();
        if (!me || !a) return;
        // animateValue is read afresh each time round, so a change shows in the next shrink. With
        // 0.8 the area goes to 1.0 in 0.2 s and to 0.8 in another 0.2 s.
        me->runtime().tweens().scale(*a, me->animateValue, kPulseHalfSeconds).onComplete([self] {
            if (AnimatObjects* again = self.get()) again->pulse();
        });
    });
}

void AnimatObjects::bob() {
    GameObject* marker = animateObject.get();
    if (!marker) return reportUnset(*this, "animateObject");
    Ref<AnimatObjects> self(this);
    Ref<GameObject> target(marker);
    runtime().tweens().moveLocalAxis(*marker, Axis::Y, moveValue, kBobSeconds).onComplete([self, target] {
        AnimatObjects* me = self.get();
        GameObject* m = target.get();
        if (!me || !m) return;
        // A move of zero duration drops the marker straight back to 0, so the bob is a 1.5 s rise
        // followed by a jump, and the next rise starts from there.
        me->runtime().tweens().moveLocalAxis(*m, Axis::Y, kBobBottom, 0.0f).onComplete([self] {
            if (AnimatObjects* again = self.get()) again->bob();
        });
    });
}

DIG_REGISTER_TYPE(AnimatObjects, t) {
    t.field("blinking", &AnimatObjects::blinking);
    t.optionalField("mat1", &AnimatObjects::mat1);
    t.optionalField("mat2", &AnimatObjects::mat2);
    t.field("animatPointingArea", &AnimatObjects::animatPointingArea);
    t.optionalField("anayEmptyObject", &AnimatObjects::anayEmptyObject);
    t.optionalField("animateArea", &AnimatObjects::animateArea);
    t.field("animateValue", &AnimatObjects::animateValue);
    t.field("animatUpDown", &AnimatObjects::animatUpDown);
    t.optionalField("animateObject", &AnimatObjects::animateObject);
    t.field("moveValue", &AnimatObjects::moveValue);
    t.method("BlinkingObject", &AnimatObjects::BlinkingObject);
}

} // namespace dig
