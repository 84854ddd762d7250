/*
 * Turns the current commands into crane movement, one physics step at a time. Three state fields
 * carry the directions; `physicsStep` reads them, sets the sound, places the markers, then slews,
 * runs the trolley and works the rope. That order counts: a trolley pushed against its limit ends
 * the step, so the rope waits until that command changes, while slewing has already been done.
 */
#include "lifting/CranController.h"

#include <cmath>

#include "earthworks/JointStep.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
constexpr float kSlewStep = 0.4f;         // degrees per physics step, not scaled by time
constexpr float kTrolleySpeed = 5.0f;     // units per second along the trolley's own forward axis
constexpr double kTrolleyOut = 55.86;     // local z at or beyond which the trolley stops going out
constexpr double kTrolleyIn = 4.0;        // local z at or below which it stops coming in
constexpr float kRopeStep = 0.05f;        // rope scale per physics step
constexpr float kRopeShortest = 0.1f;     // "down" stops at or below this scale
constexpr float kRopeLongest = 10.61559f; // "up" stops at or above this scale
} // namespace

void CranController::started() {
    switchObject(*this, controls, true, "controls");
}

void CranController::physicsStep() {
    if (AudioSource* sound = report_.get(*this, audioSource, "audioSource"))
        sound->setEnabled(cranes::moving(StateRotatPart) || cranes::moving(StateScroll) ||
                          cranes::moving(DownUpStat));
    // The return also skips `followMarkers`, so the hook and the base marker are not moved while
    // `stop` is set.
    if (stop) return;
    // Runs before the parts move, so the markers are placed by where the crane stood at the end of
    // the previous step.
    followMarkers();
    slew();
    if (!runTrolley()) return;
    workRope();
}

void CranController::followMarkers() {
    GameObject* h = report_.get(*this, hook, "hook");
    GameObject* hp = report_.get(*this, hookPosition, "hookPosition");
    // The two pairs are independent: if one lacks an object, the other is still placed.
    if (h && hp) h->transform().setPosition(hp->transform().position());
    GameObject* b = report_.get(*this, base1, "base1");
    GameObject* bp = report_.get(*this, basePoint, "basePoint");
    if (b && bp) b->transform().setPosition(bp->transform().position());
}

void CranController::slew() {
    if (!cranes::moving(StateRotatPart)) return;
    // At 0.4 degrees a step, a quarter turn takes 225 steps.
    if (GameObject* part = report_.get(*this, rotatPart, "rotatPart"))
        joints::stepJoint(part->transform(), joints::EulerAxis::Y, StateRotatPart, kSlewStep, minRotatePart,
                          maxRotatePart, angle);
}

bool CranController::runTrolley() {
    if (!cranes::moving(StateScroll)) return true;
    GameObject* trolley = report_.get(*this, scrollPart, "scrollPart");
    // A missing trolley does not count as standing at its limit, so the rope can still be worked.
    if (!trolley) return true;
    Transform& t = trolley->transform();
    // The float position is widened before the comparison, so 55.86f (just above the double 55.86) counts as
    // out.
    const double z = static_cast<double>(t.localPosition().z);
    // Each limit blocks only its own direction, so the trolley can always be driven back. With
    // steps of 0.02 seconds it moves 0.1 units: from 55.80 it still runs to 55.90, and the next
    // step stops it.
    if (StateScroll == 1 && z >= kTrolleyOut) return false;
    if (StateScroll == -1 && z <= kTrolleyIn) return false;
    const float dt = runtime().time().deltaTime();
    t.translate({0.0f, 0.0f, static_cast<float>(StateScroll) * kTrolleySpeed * dt}, Space::Self);
    return true;
}

void CranController::workRope() {
    // `yAxis` keeps the length between steps; on a false result the rope object is left as it is.
    if (!cranes::stepRope(DownUpStat, yAxis, kRopeStep, kRopeShortest, kRopeLongest)) return;
    if (GameObject* r = report_.get(*this, rope, "rope")) cranes::setLength(r->transform(), yAxis);
}

// The buttons only record a direction, and the rope moves in `physicsStep`. A press made while
// `stop` is set therefore takes effect once `stop` is cleared, if the button is still held.
void CranController::DownPointerDown() {
    DownUpStat = 1;
    moveDown = true;
}
void CranController::DownPointerUp() {
    DownUpStat = 0;
    moveDown = false;
}
void CranController::UpPointerDown() {
    DownUpStat = -1;
    moveUp = true;
}
void CranController::UpPointerUp() {
    DownUpStat = 0;
    moveUp = false;
}

// `angle` and `yAxis` are not registered, so they start from the header's 0 and 9.
DIG_REGISTER_TYPE(CranController, t) {
    t.field("rotatPart", &CranController::rotatPart);
    t.field("scrollPart", &CranController::scrollPart);
    t.field("minRotatePart", &CranController::minRotatePart);
    t.field("maxRotatePart", &CranController::maxRotatePart);
    t.field("minScroll", &CranController::minScroll);
    t.field("maxScroll", &CranController::maxScroll);
    t.field("StateRotatPart", &CranController::StateRotatPart);
    t.field("StateScroll", &CranController::StateScroll);
    t.field("controls", &CranController::controls);
    t.field("rope", &CranController::rope);
    t.field("hook", &CranController::hook);
    t.optionalField("position", &CranController::position);
    t.field("hookPosition", &CranController::hookPosition);
    t.field("audioSource", &CranController::audioSource);
    t.field("base1", &CranController::base1);
    t.field("basePoint", &CranController::basePoint);
    t.field("stop", &CranController::stop);
    t.field("DownUpStat", &CranController::DownUpStat);
    t.method("DownPointerDown", &CranController::DownPointerDown);
    t.method("DownPointerUp", &CranController::DownPointerUp);
    t.method("UpPointerDown", &CranController::UpPointerDown);
    t.method("UpPointerUp", &CranController::UpPointerUp);
}

} // namespace dig
