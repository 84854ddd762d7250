/*
 * Runs the dump truck's work as chains of timed routines and tween callbacks, where one step
 * starts the next. A destination marker brakes the truck in whichever level it is met; only in
 * level 1 does the chain go on to report progress and start `WaitToMobileCrane`. `UnloadLoader`
 * starts the second chain: tip, `WaitToEmpty`, close and, in level 1, `SwitchToExcvator`. The
 * other routines belong to neither chain and start through the `start...` methods bound at the
 * end. Scene references are looked up at the step that uses them, since seconds pass between
 * steps.
 */
#include "hauling/Loader.h"

#include <glm/glm.hpp>

#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/ProgressBar.h"
#include "flow/SceneRefs.h"
#include "hauling/HandOver.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr int kPillarLevel = 1; // the only level with the truck's pillars and its two hand-overs
constexpr const char* kDestinationTag = "Destination";
constexpr float kStopDrag = 200.0f; // stops the truck within a short distance; never set back
constexpr int kTaskDone = 100;

// One duration serves both parts and both directions. At normal game speed a whole unload lasts 3
// + 1.5 + 3 = 7.5 seconds.
constexpr float kTipSeconds = 3.0f;
// The door's y is -90.00001, not -90: the tween ends on exactly these angles.
const glm::vec3 kDoorOpen{0.0f, -90.00001f, 113.0f};
const glm::vec3 kDoorShut{0.0f, -90.00001f, 0.0f};
const glm::vec3 kBodyTipped{-48.523f, 0.0f, 0.0f};
const glm::vec3 kBodyDown{0.0f, 0.0f, 0.0f};
constexpr double kEmptyingSeconds = 1.5;

// Each delay runs before the first switch of its hand-over, so until it has passed the scene stays
// as it was.
constexpr double kToMobileCraneSeconds = 1.5;
constexpr double kToExcavatorSeconds = 2.5;
constexpr double kToForkliftSeconds = 2.5;
constexpr double kToTowerCraneSeconds = 1.5;
constexpr double kCompleteSeconds = 90.0;
} // namespace

bool Loader::levelOne() {
    return Preferences::Instance()->Level() == kPillarLevel;
}

void Loader::started() {
    if (levelOne()) switchObject(*this, level1Pillars, true, "level1Pillars");
}

// The marker is destroyed at the end of the frame; a second collider of the truck entering it in the same
// step must not count the marker twice.
void Loader::triggerEntered(Collider& other) {
    GameObject& marker = other.object();
    if (!marker.compareTag(kDestinationTag) || marker.destroyRequested()) return;
    runtime().destroy(marker);
    // Comes before the level test, because the truck is braked at a marker in the other levels
    // too.
    if (auto* body = getComponent<RigidBody>())
        body->setDrag(kStopDrag);
    else
        runtime().log().write("Loader: no RigidBody on " + object().path());
    if (!levelOne()) return;
    if (auto* bar = runtime().findObjectOfType<ProgressBar>())
        bar->Progress(kTaskDone);
    else
        runtime().log().write("Loader: the scene has no ProgressBar");
    startRoutine(WaitToMobileCrane());
}

void Loader::UnloadLoader() {
    GameObject* door = trailerDoor.get();
    GameObject* body = trailer.get();
    if (!door) reportUnset(*this, "trailerDoor");
    // The body is required, the door is not: without a body the return comes before the first
    // tween and nothing moves, while without a door the body still tips.
    if (!body) return reportUnset(*this, "trailer");
    TweenEngine& tweens = runtime().tweens();
    if (door) tweens.rotateLocal(*door, kDoorOpen, kTipSeconds);
    Ref<Loader> self(this);
    // The follow-up hangs on the body's tween, not the door's, so it comes even when no door is
    // set. The callback holds a `Ref` and tests it, because the truck may be gone when the tween
    // ends.
    tweens.rotateLocal(*body, kBodyTipped, kTipSeconds).unscaled().onComplete([self] {
        if (Loader* me = self.get()) me->startRoutine(me->WaitToEmpty());
    });
}

Routine Loader::WaitToEmpty() {
    co_await wait(kEmptyingSeconds);
    TweenEngine& tweens = runtime().tweens();
    if (GameObject* door = trailerDoor.get())
        tweens.rotateLocal(*door, kDoorShut, kTipSeconds);
    else
        reportUnset(*this, "trailerDoor");
    GameObject* body = trailer.get();
    // Without the body there is no closing tween, and so no callback to start the excavator's
    // hand-over.
    if (!body) {
        reportUnset(*this, "trailer");
        co_return;
    }
    Ref<Loader> self(this);
    tweens.rotateLocal(*body, kBodyDown, kTipSeconds).onComplete([self] {
        Loader* me = self.get();
        // The level is tested only when the body is down again. In level 1 the excavator takes
        // over 2.5 seconds later, about 10 seconds after `UnloadLoader` at normal game speed.
        if (me && levelOne()) me->startRoutine(me->SwitchToExcvator());
    });
}

Routine Loader::WaitToMobileCrane() {
    co_await wait(kToMobileCraneSeconds);
    handover::setDriving(*this, mobileCrane, true, "mobileCrane");
    handover::followCameraTo(*this, mobileCrane, "mobileCrane");
    switchObject(*this, activatedObjects, true, "activatedObjects");
    switchObject(*this, level1Pillars, false, "level1Pillars");
    switchObject(*this, mobileCraneControls, true, "mobileCraneControls");
}

Routine Loader::SwitchToExcvator() {
    co_await wait(kToExcavatorSeconds);
    handover::followCameraTo(*this, excvator, "excvator");
    switchObject(*this, excvatorControls, true, "excvatorControls");
    // The truck is not one of the `Ref` fields, so it is passed as a pointer to its own object.
    handover::setDriving(*this, &object(), false, "truck");
    handover::setDriving(*this, excvator, true, "excvator");
    // Comes last, after the steps that still work on the truck.
    object().setActive(false);
}

Routine Loader::SwitchToForklifter() {
    runtime().log().write("Switch now");
    co_await wait(kToForkliftSeconds);
    handover::followCameraTo(*this, forkLifter, "forkLifter");
    handover::setDriving(*this, forkLifter, true, "forkLifter");
    handover::switchFirstChild(*this, forkLifter.get(), true, "forkLifter");
    object().setActive(false);
}

Routine Loader::SwitchToMobileTowerCrane() {
    co_await wait(kToTowerCraneSeconds);
    switchObject(*this, towerCraneControls, true, "towerCraneControls");
    object().setActive(false);
}

Routine Loader::WaitTocomplete() {
    co_await wait(kCompleteSeconds);
    if (auto* gm = runtime().findObjectOfType<GameManager>())
        gm->LevelComplete();
    else
        runtime().log().write("Loader: the scene has no GameManager");
}

void Loader::startSwitchToMobileTowerCrane() {
    startRoutine(SwitchToMobileTowerCrane());
}
void Loader::startSwitchToForklifter() {
    startRoutine(SwitchToForklifter());
}
void Loader::startWaitTocomplete() {
    startRoutine(WaitTocomplete());
}

DIG_REGISTER_TYPE(Loader, t) {
    t.field("trailer", &Loader::trailer);
    t.field("trailerDoor", &Loader::trailerDoor);
    t.optionalField("SilencerParticles", &Loader::SilencerParticles);
    t.optionalField("thrower", &Loader::thrower);
    t.optionalField("level1Pillars", &Loader::level1Pillars);
    t.field("moveSandTexture", &Loader::moveSandTexture);
    t.field("randomNumber", &Loader::randomNumber);
    t.field("objectCount", &Loader::objectCount);
    t.optionalField("level4GroundSand", &Loader::level4GroundSand);
    t.optionalField("mobileCrane", &Loader::mobileCrane);
    t.optionalField("activatedObjects", &Loader::activatedObjects);
    t.optionalField("mobileCraneControls", &Loader::mobileCraneControls);
    t.optionalField("towerCraneControls", &Loader::towerCraneControls);
    t.optionalField("forkLifter", &Loader::forkLifter);
    t.optionalField("newPosition", &Loader::newPosition);
    t.optionalField("excvator", &Loader::excvator);
    t.optionalField("excvatorControls", &Loader::excvatorControls);
    t.method("UnloadLoader", &Loader::UnloadLoader);
    // The registered names are those of the routines, but each is bound to a plain method that
    // hands the routine to `startRoutine`.
    t.method("SwitchToMobileTowerCrane", &Loader::startSwitchToMobileTowerCrane);
    t.method("SwitchToForklifter", &Loader::startSwitchToForklifter);
    t.method("WaitTocomplete", &Loader::startWaitTocomplete);
}

} // namespace dig
