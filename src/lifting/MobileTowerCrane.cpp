/*
 * Drives the crane's joints from four direction values read afresh in each physics step, so a
 * joint keeps moving for as long as its value asks for it. A step first places the hook and
 * straightens the rope, then switches the working sound, then turns body and boom through the
 * shared joint stepper, and finally works the telescope and the rope length. Body, boom and rope
 * move a fixed amount per step, while the telescope scales its travel by the elapsed time.
 * Separately, a trigger callback ends the level on contact with one named object.
 */
#include "lifting/MobileTowerCrane.h"

#include "earthworks/JointStep.h"
#include "flow/GameManager.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"

namespace dig {

namespace {
// The per-step amounts are not scaled by time, so the physics rate sets the real speed: at 50
// steps a second, 0.4 would give 20 degrees a second.
constexpr float kTowerSlewStep = 0.4f;             // degrees per physics step
constexpr float kBoomStep = 0.3f;                  // degrees per physics step
constexpr float kTelescopeSpeed = 1.0f;            // units per second along the sections' own forward axis
// Out is the smaller x and in is the larger, so the two limit tests in telescope() point in
// opposite directions.
constexpr float kExtendedX = -0.08088288f;         // extendPart1's local x when fully out
constexpr float kRetractedX = 0.0f;                // and when fully in
constexpr float kTowerRopeStep = 0.0001f;          // rope scale per physics step
// The member yAxis starts from the same number in the header; the two have to be changed together.
constexpr float kTowerRopeShortest = 0.005611429f; // the start length is also the shortest
constexpr float kTowerRopeLongest = 0.01652665f;
constexpr const char* kTowerDestroyerName = "Destroyer";
} // namespace

void MobileTowerCrane::started() {
    switchObject(*this, operatingControls, true, "operatingControls");
}

void MobileTowerCrane::physicsStep() {
    if (stop) return;
    // The hook takes the pose followPoint has before this step's slewing, boom and telescope
    // moves, because those come further down.
    followPointStep();
    hangRopeUpright();
    // One source serves all four motions, so it is on while at least one direction value is active
    // and goes off when the last one is released.
    if (AudioSource* sound = report_.get(*this, audioSource, "audioSource"))
        sound->setEnabled(cranes::moving(StateBody) || cranes::moving(StateLBow) ||
                          cranes::moving(StateExtexShrink) || cranes::moving(DownUpStat));
    if (cranes::moving(StateBody))
        if (GameObject* b = report_.get(*this, body, "body"))
            joints::stepJoint(b->transform(), joints::EulerAxis::Y, StateBody, kTowerSlewStep, minBody, maxBody,
                              angle);
    if (cranes::moving(StateLBow))
        if (GameObject* boom = report_.get(*this, lBow, "lBow"))
            joints::stepJoint(boom->transform(), joints::EulerAxis::Z, StateLBow, kBoomStep, minLBow, maxLBow,
                              angle);
    telescope();
    workRope();
}

void MobileTowerCrane::followPointStep() {
    GameObject* h = report_.get(*this, hook, "hook");
    GameObject* at = report_.get(*this, followPoint, "followPoint");
    if (!h || !at) return;
    h->transform().setPosition(at->transform().position());
    h->transform().setRotation(at->transform().rotation());
}

// The rope gets (x 0, y q, z 0, w 0) unnormalised; the runtime reads it as a half turn about the vertical
// (or, for q = 0, as no rotation at all), so the rope always hangs straight down.
void MobileTowerCrane::hangRopeUpright() {
    GameObject* r = report_.get(*this, rope, "rope");
    if (!r) return;
    const float q = r->transform().rotation().y;
    // The constructor takes w first, so q lands in the y component and the tilt parts x and z are
    // cleared.
    r->transform().setRotation(glm::quat(0.0f, 0.0f, q, 0.0f));
}

void MobileTowerCrane::telescope() {
    if (!cranes::moving(StateExtexShrink)) return;
    GameObject* first = report_.get(*this, extendPart1, "extendPart1");
    GameObject* second = report_.get(*this, extendPart2, "extendPart2");
    if (!first || !second) return;
    // Both sections move together but only the first one's x is measured, which keeps their offset
    // to each other and makes one pair of limits enough.
    const float x = first->transform().localPosition().x;
    const float travel = kTelescopeSpeed * runtime().time().deltaTime();
    // The limit is tested before the move, so the last step may end slightly past it. That does no
    // lasting harm to the motion: from x = -0.09 a further push out is refused, while pulling in
    // is still allowed because -0.09 is below 0.
    if (StateExtexShrink == -1 && x > kExtendedX) {
        second->transform().translate({0.0f, 0.0f, travel}, Space::Self);
        first->transform().translate({0.0f, 0.0f, travel}, Space::Self);
    } else if (StateExtexShrink == 1 && x < kRetractedX) {
        first->transform().translate({0.0f, 0.0f, -travel}, Space::Self);
        second->transform().translate({0.0f, 0.0f, -travel}, Space::Self);
    }
}

void MobileTowerCrane::workRope() {
    // yAxis is the tracked length and is not read back from the rope. The full range is about
    // 0.0109, or some 109 steps of 0.0001; when the stepper reports false the rope's scale is left
    // alone.
    if (!cranes::stepRope(DownUpStat, yAxis, kTowerRopeStep, kTowerRopeShortest, kTowerRopeLongest)) return;
    if (GameObject* r = report_.get(*this, rope, "rope")) cranes::setLength(r->transform(), yAxis);
}

void MobileTowerCrane::triggerEntered(Collider& other) {
    if (other.object().name() != kTowerDestroyerName) return;
    if (GameManager* gm = runtime().findObjectOfType<GameManager>())
        gm->GameOver();
    else
        report_.say(*this, "MobileTowerCrane: the scene has no GameManager");
}

DIG_REGISTER_TYPE(MobileTowerCrane, t) {
    t.field("body", &MobileTowerCrane::body);
    t.field("lBow", &MobileTowerCrane::lBow);
    t.field("minBody", &MobileTowerCrane::minBody);
    t.field("maxBody", &MobileTowerCrane::maxBody);
    t.field("minLBow", &MobileTowerCrane::minLBow);
    t.field("maxLBow", &MobileTowerCrane::maxLBow);
    t.field("StateBody", &MobileTowerCrane::StateBody);
    t.field("StateLBow", &MobileTowerCrane::StateLBow);
    t.field("StateExtexShrink", &MobileTowerCrane::StateExtexShrink);
    t.field("DownUpStat", &MobileTowerCrane::DownUpStat);
    t.field("audioSource", &MobileTowerCrane::audioSource);
    t.field("operatingControls", &MobileTowerCrane::operatingControls);
    t.field("extendPart1", &MobileTowerCrane::extendPart1);
    t.field("extendPart2", &MobileTowerCrane::extendPart2);
    t.field("rope", &MobileTowerCrane::rope);
    t.field("hook", &MobileTowerCrane::hook);
    t.field("followPoint", &MobileTowerCrane::followPoint);
    t.field("stop", &MobileTowerCrane::stop);
}

} // namespace dig
