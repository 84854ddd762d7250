/*
 * Moves loads with the jack's forks and passes driving on to the truck. Contacts start the work:
 * `pick` slides a load onto the forks, `loadOntoTruck` slides it onto the truck, and a tween
 * callback finishes either one. `physicsStep` raises or lowers the forks by the flags that `pick`
 * and `Unload` set, and lets the load go at the bottom. Three fields tie these paths together:
 * `picked` bars taking another load, `placed` tells that the last one was set down, and `myObject`
 * is the load being tracked.
 */
#include "hauling/PalletJack.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "hauling/HandOver.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr int kParkedLevel = 7;
constexpr int kNoHandOverLevelA = 3; // in these two levels the jack keeps driving after loading the truck
constexpr int kNoHandOverLevelB = 9;
constexpr const char* kLoadTag = "PickAble";
constexpr const char* kTruckTagAndName = "Loader";
constexpr const char* kTruckBodyName = "Truck";
constexpr const char* kDropZoneName = "Final";
constexpr const char* kReleasedTag = "Untagged";
constexpr const char* kLoadArrowName = "Arrow";
constexpr float kPickSeconds = 1.0f;
// The turn outlasts the move: the load arrives after 1 second and turns until second 2. The
// hand-over waits 2 seconds from the arrival, so it comes about 3 seconds after the contact, when
// the turn is over.
constexpr float kTruckTurnSeconds = 2.0f;
constexpr float kTruckMoveSeconds = 1.0f;
constexpr double kHandOverSeconds = 2.0;
// The jack's own source loops its fork pump while the forks move; a load taken on the forks clunks, one set
// down (at the drop zone or on the truck) settles.
constexpr const char* kJackPickClip = "hookLatch";
constexpr const char* kJackSetDownClip = "loadSettle";

int level() {
    return Preferences::Instance()->Level();
}

void disableBoxCollider(GameObject& load) {
    if (auto* box = load.getComponent<BoxCollider>()) box->setEnabled(false);
}
} // namespace

void PalletJack::started() {
    // Counted before the level test, so the field is filled in the other levels as well.
    totalObjects = static_cast<int>(runtime().findAllWithTag(kLoadTag).size());
    if (level() != kParkedLevel) return;
    // A missing pose is only reported; the jack is then parked where it stands, with driving off
    // all the same.
    if (GameObject* pose = level7Position.get())
        transform().setPositionAndRotation(pose->transform().position(), pose->transform().rotation());
    else
        reportUnset(*this, "level7Position");
    handover::setDriving(*this, &object(), false, "pallet jack");
    object().setStatic(true);
}

void PalletJack::physicsStep() {
    GameObject* forks = lifter.get();
    const glm::vec3 before = forks ? forks->transform().localPosition() : glm::vec3(0.0f);
    moveForks();
    forks = lifter.get();
    // The sound goes by real movement, not by the flags: `moveUp` stays set while the forks stand
    // at the top, but their position no longer changes.
    const bool moving = forks && forks->transform().localPosition() != before;
    if (moving != forksSounding_) {
        forksSounding_ = moving;
        if (AudioSource* source = report_.ownSource(*this)) moving ? source->play() : source->stop();
    }
}

void PalletJack::playOnce(const char* clip) { report_.playOnce(*this, clip); }

// The limit is tested before the move, so the forks may pass it by one step; the flags stay set, and the
// test repeats every step.
void PalletJack::moveForks() {
    if (!moveUp && !moveDown) return;
    GameObject* forks = lifter.get();
    if (!forks) {
        reportUnset(*this, "lifter");
        moveUp = moveDown = false;
        return;
    }
    const float stepLength = moveSpeed * runtime().time().deltaTime();
    Transform& t = forks->transform();
    if (moveUp) {
        // With a speed of 1 and a step of 0.02 seconds, forks at 0.49 still rise to 0.51; the next
        // step finds that above 0.5 and returns.
        if (t.localPosition().y >= lifterHeightMax) return;
        t.translate({0.0f, stepLength, 0.0f}, Space::Self);
    }
    if (moveDown) {
        // Once the forks are at the bottom, a tracked load is let go a single time: `release`
        // clears `myObject` and sets `placed`, so later steps with `moveDown` still set change
        // nothing.
        if (t.localPosition().y > lifterHeightMin) {
            t.translate({0.0f, -stepLength, 0.0f}, Space::Self);
        } else if (GameObject* load = myObject.get(); load && !placed) {
            release(*load);
        }
    }
}

void PalletJack::release(GameObject& load) {
    load.transform().setParent(nullptr, true);
    // Without its old tag the load does not start `pick` when touched again, while `picked` going
    // back to false lets the jack take another one.
    load.setTag(kReleasedTag);
    myObject = nullptr;
    placed = true;
    playOnce(kJackSetDownClip);
    switchObject(*this, btnUnload, false, "btnUnload");
    picked = false;
}

void PalletJack::Unload() {
    // Must be cleared, because `moveForks` returns at the upper limit before it looks at
    // `moveDown`.
    moveUp = false;
    moveDown = true;
}

void PalletJack::triggerEntered(Collider& other) {
    inDropZone(other.object());
}
// Repeats the test while the jack stays inside, so the button also appears when a load is taken
// there and `placed` turns false after the zone was entered.
void PalletJack::triggerStayed(Collider& other) {
    inDropZone(other.object());
}

void PalletJack::inDropZone(const GameObject& other) {
    // After a release `placed` is true, which keeps this from bringing back the button that
    // `release` has just hidden.
    if (other.name() == kDropZoneName && !placed) switchObject(*this, btnUnload, true, "btnUnload");
}

void PalletJack::collisionEntered(const Collision& contact) {
    GameObject* other = contact.otherObject;
    if (!other) return;
    runtime().log().write("Tag " + other->tag() + "Name: " + other->name());
    if (other->compareTag(kLoadTag) && !picked) {
        pick(*other);
    } else if (other->compareTag(kTruckTagAndName) && other->name() == kTruckTagAndName) {
        if (GameObject* load = myObject.get()) loadOntoTruck(*load, *other);
    } else if (other->name() == kTruckBodyName && myObject) {
        // The load stays on the forks but is no longer tracked: a later unload leaves it there.
        myObject = nullptr;
    }
}

void PalletJack::pick(GameObject& load) {
    GameObject* pose = objectPos.get();
    // Tested before driving is switched off, since the callback below is what switches it on
    // again.
    if (!pose) return reportUnset(*this, "objectPos");
    // The tweens get the target pose as it is now, so the jack has to stand still: if it drove on,
    // the load would slide to the old place.
    handover::setDriving(*this, &object(), false, "pallet jack");
    myObject = &load;
    disableBoxCollider(load);
    TweenEngine& tweens = runtime().tweens();
    tweens.rotate(load, pose->transform().eulerAngles(), kPickSeconds);
    // Set at once and not in the callback, so that touching another load during the slide cannot
    // start a second pick.
    picked = true;
    Ref<PalletJack> self(this);
    Ref<GameObject> carried(&load);
    tweens.move(load, pose->transform().position(), kPickSeconds).onComplete([self, carried] {
        PalletJack* me = self.get();
        GameObject* l = carried.get();
        if (!me || !l) return;
        me->playOnce(kJackPickClip);
        handover::setDriving(*me, &me->object(), true, "pallet jack");
        if (GameObject* forks = me->lifter.get())
            l->transform().setParent(&forks->transform(), true);
        else
            reportUnset(*me, "lifter");
        // Only an arrow directly under the load is hidden; one found deeper down is left alone.
        if (Transform* arrow = l->transform().find(kLoadArrowName);
            arrow && arrow->parent() == &l->transform())
            arrow->object().setActive(false);
        me->placed = false;
        me->moveUp = true;
        // An earlier `Unload` leaves this flag set. If it stayed on, each step would raise the
        // forks and lower them again by the same length.
        me->moveDown = false;
    });
}

void PalletJack::loadOntoTruck(GameObject& load, GameObject& truck) {
    GameObject* pose = loaderPlacePos.get();
    // Returns before the load is touched, so without a pose it stays on the forks and is still
    // tracked.
    if (!pose) return reportUnset(*this, "loaderPlacePos");
    load.transform().setParent(&truck.transform(), true);
    disableBoxCollider(load);
    TweenEngine& tweens = runtime().tweens();
    tweens.rotate(load, pose->transform().rotation(), kTruckTurnSeconds);
    // Cleared at once: another contact with the truck during the slide finds no load, and lowering
    // the forks does not release this one.
    myObject = nullptr;
    Ref<PalletJack> self(this);
    tweens.move(load, pose->transform().position(), kTruckMoveSeconds).onComplete([self] {
        PalletJack* me = self.get();
        if (me) me->playOnce(kJackSetDownClip);
        const int n = level();
        if (me && n != kNoHandOverLevelA && n != kNoHandOverLevelB) me->startRoutine(me->SwitchToLoader());
    });
}

Routine PalletJack::SwitchToLoader() {
    co_await wait(kHandOverSeconds);
    handover::switchFirstChild(*this, &object(), false, "pallet jack");
    switchObject(*this, driveControls, true, "driveControls");
    switchObject(*this, forkLifterControl, false, "forkLifterControl");
    switchObject(*this, freeRegCam, false, "freeRegCam");
    switchObject(*this, playerCam, true, "playerCam");
    if (GameObject* cam = playerCam.get()) {
        // A camera object without a `ChaseCamera` costs only a log line; the rest of the hand-over
        // still runs.
        if (auto* chase = cam->getComponent<ChaseCamera>())
            chase->setTarget(loader.get());
        else
            runtime().log().write("PalletJack: playerCam has no ChaseCamera");
    }
    switchObject(*this, arrows, true, "arrows");
    handover::setDriving(*this, loader, true, "loader");
    handover::switchFirstChild(*this, loader.get(), true, "loader");
    handover::setDriving(*this, &object(), false, "pallet jack");
}

DIG_REGISTER_TYPE(PalletJack, t) {
    t.field("lifter", &PalletJack::lifter);
    t.field("moveSpeed", &PalletJack::moveSpeed, {-10000, 10000});
    t.field("picked", &PalletJack::picked);
    t.field("lifterHeightMin", &PalletJack::lifterHeightMin, {-1000, 1000});
    t.field("lifterHeightMax", &PalletJack::lifterHeightMax, {-1000, 1000});
    t.field("heighForRigid", &PalletJack::heighForRigid);
    t.field("placed", &PalletJack::placed);
    t.optionalField("loader", &PalletJack::loader);
    t.optionalField("loaderPlacePos", &PalletJack::loaderPlacePos);
    t.optionalField("level7Position", &PalletJack::level7Position);
    t.optionalField("driveControls", &PalletJack::driveControls);
    t.field("btnUnload", &PalletJack::btnUnload);
    t.field("totalObjects", &PalletJack::totalObjects);
    t.field("moveUp", &PalletJack::moveUp);
    t.field("moveDown", &PalletJack::moveDown);
    t.optionalField("myObject", &PalletJack::myObject);
    t.field("objectPos", &PalletJack::objectPos);
    t.optionalField("forkLifterControl", &PalletJack::forkLifterControl);
    t.optionalField("freeRegCam", &PalletJack::freeRegCam);
    t.optionalField("playerCam", &PalletJack::playerCam);
    t.optionalField("arrows", &PalletJack::arrows);
    t.method("Unload", &PalletJack::Unload);
}

} // namespace dig
