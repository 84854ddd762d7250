/*
 * Runs the mixer's job as chains of delayed steps. In level 5 a destination contact leads through
 * a timer to parking; the button press then starts the tip, whose end starts the pour, whose end
 * completes the level. In level 7 the contact starts a routine that moves the truck and hands over
 * camera and panel. The level number is read anew at each decision, not stored. Tween callbacks
 * hold a Ref to the mixer and test it, since the truck can be gone by the time they run.
 */
#include "lifting/Mixture.h"

#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "lifting/VehicleSwitch.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr const char* kDestinationTag = "Destination";
constexpr float kStopDrag = 200.0f;
constexpr float kDrumDegreesPerSecond = 50.0f;
constexpr int kThrowerLevel = 4;
constexpr int kParkLevel = 5;
constexpr int kPumpLevel = 7;
constexpr int kPourFromStartLevel = 9;
constexpr float kParkDelaySeconds = 1.5f;

// One pulse takes a second: half down to 0.9, half back to 1.
constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalfSeconds = 0.5f;
constexpr glm::vec3 kDrumTipped{0.0f, 270.0f, 40.0f};
constexpr float kDrumTipSeconds = 2.0f;
constexpr float kFillEndY = -2.22f;
constexpr float kFillSeconds = 20.0f;

constexpr double kPumpMoveSeconds = 1.5;
constexpr double kPumpFillSeconds = 5.0;
constexpr double kPumpControlsSeconds = 1.5;
constexpr double kHandOverSeconds = 2.5;
} // namespace

void Mixture::started() {
    const int level = Preferences::Instance()->Level();
    if (level == kThrowerLevel) switchObject(*this, thrower, true, "thrower");
    if (level == kPourFromStartLevel) switchObject(*this, fillingParticles, true, "fillingParticles");
}

// Also while the tip tween turns the drum: both write the same local rotation.
void Mixture::frame() {
    // Scaling by the frame time keeps the speed the same at any frame rate: a 0.02 s frame turns
    // the drum 1 degree.
    if (GameObject* drum = report_.get(*this, rotatePart, "rotatePart"))
        drum->transform().rotate({kDrumDegreesPerSecond * runtime().time().deltaTime(), 0.0f, 0.0f},
                                 Space::Self);
}

void Mixture::triggerEntered(Collider& other) {
    if (!other.object().compareTag(kDestinationTag)) return;
    runtime().destroy(other.object()); // each marker fires once
    // High drag brakes the truck through physics. A missing body is reported, but the level's step
    // below still runs.
    if (auto* body = getComponent<RigidBody>())
        body->setDrag(kStopDrag);
    else
        report_.say(*this, "Mixture: no RigidBody on " + object().path());
    const int level = Preferences::Instance()->Level();
    if (level == kParkLevel)
        callLater("ParkMixture", kParkDelaySeconds);
    else if (level == kPumpLevel)
        SwitchToPump();
}

void Mixture::ParkMixture() {
    // The panel and the pulse come first and do not depend on the pose: without `newPosition` the
    // truck stays where it stopped.
    switchObject(*this, controls, true, "controls");
    pulse();
    if (GameObject* pose = report_.get(*this, newPosition, "newPosition"))
        cranes::copyPose(transform(), pose->transform());
}

// Runs for as long as the button exists, also once it is hidden.
void Mixture::pulse() {
    GameObject* button = report_.get(*this, btnUnlod, "btnUnlod");
    if (!button) return;
    TweenEngine& tweens = runtime().tweens();
    Ref<Mixture> self(this);
    // Both halves use the same button even if `btnUnlod` is changed in between. The captured
    // `tweens` refers to the runtime's engine, not to a local object, so it stays valid after this
    // call returns.
    Ref<GameObject> target(button);
    tweens.scale(*button, kPulseScale, kPulseHalfSeconds).onComplete([self, target, &tweens] {
        GameObject* b = target.get();
        if (!b) return;
        // The end of the second half starts a new pulse, which looks the button up again; if it is
        // gone, the chain ends.
        tweens.scale(*b, 1.0f, kPulseHalfSeconds).onComplete([self] {
            if (Mixture* m = self.get()) m->pulse();
        });
    });
}

void Mixture::UnloadMixture() {
    // Hidden first, so the player cannot press it again while the drum tips.
    switchObject(*this, btnUnlod, false, "btnUnlod");
    GameObject* drum = report_.get(*this, rotatePart, "rotatePart");
    // Without a drum nothing is poured, since `poured` runs only from this tween's callback.
    if (!drum) return;
    Ref<Mixture> self(this);
    runtime().tweens().rotateLocal(*drum, kDrumTipped, kDrumTipSeconds).onComplete([self] {
        if (Mixture* m = self.get()) m->poured();
    });
}

void Mixture::poured() {
    switchObject(*this, fillingParticles, true, "fillingParticles");
    GameObject* fill = report_.get(*this, fillingConcrete, "fillingConcrete");
    if (!fill) return;
    Ref<Mixture> self(this);
    runtime().tweens().moveLocalAxis(*fill, Axis::Y, kFillEndY, kFillSeconds).onComplete([self] {
        Mixture* m = self.get();
        // The level is tested when the fill ends: in other levels the fill moves too, but
        // completes nothing here.
        if (!m || Preferences::Instance()->Level() != kParkLevel) return;
        if (GameManager* gm = m->runtime().findObjectOfType<GameManager>())
            gm->LevelComplete();
        else
            m->report_.say(*m, "Mixture: the scene has no GameManager");
    });
}

void Mixture::SwitchToPump() {
    startRoutine(pumpHandOver());
}
void Mixture::SwitchToForkLifter() {
    startRoutine(forkLifterHandOver());
}
void Mixture::SwitchToCrane() {
    startRoutine(craneHandOver());
}

void Mixture::place(const Ref<GameObject>& what, const char* whatField, const Ref<GameObject>& pose,
                    const char* poseField) {
    // Both are looked up before the test, so when both are empty both are reported.
    GameObject* w = report_.get(*this, what, whatField);
    GameObject* p = report_.get(*this, pose, poseField);
    if (w && p) cranes::copyPose(w->transform(), p->transform());
}

// Counted from the call, the truck moves at 1.5 s and the camera and pour switch with it; the
// controls and the second camera anchor follow at 8 s (1.5 + 5 + 1.5).
Routine Mixture::pumpHandOver() {
    co_await wait(kPumpMoveSeconds);
    if (GameObject* pose = report_.get(*this, level7NewPosition, "level7NewPosition"))
        cranes::copyPose(transform(), pose->transform());
    vehicles::followWithCamera(*this, pumpFillingObject.get());
    switchObject(*this, fillingParticles, true, "fillingParticles");
    co_await wait(kPumpFillSeconds);
    co_await wait(kPumpControlsSeconds);
    switchObject(*this, pumpControls, true, "pumpControls");
    vehicles::followWithCamera(*this, camFollwPart.get());
}

// There is one wait, then all steps run without a pause, so the whole swap happens within one
// frame.
Routine Mixture::forkLifterHandOver() {
    co_await wait(kHandOverSeconds);
    vehicles::setDriverControl(*this, forkLifter.get(), true, "forkLifter");
    vehicles::setDriverControl(*this, &object(), false, "the mixer");
    switchObject(*this, forkLifterContrls, true, "forkLifterContrls");
    switchObject(*this, mixtureControls, false, "mixtureControls");
    switchObject(*this, activForForklifter, true, "activForForklifter");
    place(loader, "loader", loaderPosition, "loaderPosition");
    place(forkLifter, "forkLifter", forLifterPosition, "forLifterPosition");
    // A plain `get()` is enough, because `place` has just reported an empty `forkLifter`.
    if (GameObject* f = forkLifter.get())
        if (Transform* first = f->transform().child(0)) first->object().setActive(true);
    // Only the first child is switched off; the mixer object stays active, so its drum keeps
    // turning and this routine can finish.
    if (Transform* own = transform().child(0)) own->object().setActive(false);
    vehicles::lookWithRig(*this, forkLifter.get());
}

// The last step switches the mixer itself off, which ends this routine and every other one on it.
Routine Mixture::craneHandOver() {
    co_await wait(kHandOverSeconds);
    // The crane is moved before its panel and touch mapping are switched on, so control begins at
    // the new pose.
    place(crane, "crane", cranPosition, "cranPosition");
    switchObject(*this, mixtureControls, false, "mixtureControls");
    switchObject(*this, craneFreak, true, "craneFreak");
    switchObject(*this, cranControls, true, "cranControls");
    switchObject(*this, placer, true, "placer");
    switchObject(*this, activeObjects, true, "activeObjects");
    object().setActive(false);
}

DIG_REGISTER_TYPE(Mixture, t) {
    t.field("speed", &Mixture::speed);
    t.field("rotatePart", &Mixture::rotatePart);
    t.field("btnUnlod", &Mixture::btnUnlod);
    t.field("fillingParticles", &Mixture::fillingParticles);
    t.field("controls", &Mixture::controls);
    t.optionalField("thrower", &Mixture::thrower);
    t.field("fillingConcrete", &Mixture::fillingConcrete);
    t.field("newPosition", &Mixture::newPosition);
    t.optionalField("pump", &Mixture::pump);
    t.optionalField("level7NewPosition", &Mixture::level7NewPosition);
    t.optionalField("pumpFillingObject", &Mixture::pumpFillingObject);
    t.optionalField("camFollwPart", &Mixture::camFollwPart);
    t.optionalField("pumpControls", &Mixture::pumpControls);
    t.optionalField("forkLifter", &Mixture::forkLifter);
    t.optionalField("forkLifterContrls", &Mixture::forkLifterContrls);
    t.optionalField("forLifterPosition", &Mixture::forLifterPosition);
    t.optionalField("mixtureControls", &Mixture::mixtureControls);
    t.optionalField("loader", &Mixture::loader);
    t.optionalField("loaderPosition", &Mixture::loaderPosition);
    t.optionalField("activForForklifter", &Mixture::activForForklifter);
    t.optionalField("crane", &Mixture::crane);
    t.optionalField("craneFreak", &Mixture::craneFreak);
    t.optionalField("cranControls", &Mixture::cranControls);
    t.optionalField("cranPosition", &Mixture::cranPosition);
    t.optionalField("placer", &Mixture::placer);
    t.optionalField("activeObjects", &Mixture::activeObjects);
    t.method("UnloadMixture", &Mixture::UnloadMixture);
    t.method("SwitchToPump", &Mixture::SwitchToPump);
    t.method("SwitchToForkLifter", &Mixture::SwitchToForkLifter);
    t.method("SwitchToCrane", &Mixture::SwitchToCrane);
    // `triggerEntered` passes this name to `callLater` as a string, so the two must stay the same.
    t.method("ParkMixture", &Mixture::ParkMixture);
}

} // namespace dig
