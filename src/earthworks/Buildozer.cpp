/*
 * Runs the bulldozer's scoop and tip as chains of tweens guarded by two flags: busy blocks new
 * requests while a chain runs, and load tells whether a scoop or a tip may come next. LoadFront
 * ends by setting load; UnloadFront lowers totalObjects, and tipEnded clears both flags, starts
 * the return to rest and compares the new count with the current level's threshold. A matching
 * count swaps containers or starts a delayed routine that passes controls, camera and driving to
 * another vehicle.
 */
#include "earthworks/Buildozer.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/VehicleController.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr int kParkedLevel = 10;
constexpr int kContainerSwapLevel = 1;
// The counts ending in At are piles still left after the tip just made, not piles moved: with 4
// piles in level 1 the first tip leaves 3 and swaps the containers.
constexpr int kContainerSwapAt = 3;
constexpr int kLoaderHandOverLevel = 6;
constexpr int kLoaderHandOverAt = 7;
constexpr int kMixerHandOverLevel = 9;
constexpr int kMixerHandOverAt = 16;

constexpr float kArmDownSeconds = 1.0f;
constexpr float kCurlSeconds = 1.0f;
constexpr float kCarryRiseSeconds = 2.5f;
constexpr float kTipSeconds = 2.0f;
constexpr double kRestWaitSeconds = 6.0;
constexpr float kRestSeconds = 2.0f;
constexpr float kPileRemovalSeconds = 1.0f;
constexpr float kEffectLifeSeconds = 5.0f;
constexpr glm::vec3 kUnloadEffectOffset{0.0f, 0.0f, 0.85f}; // in front of the bucket's lip
constexpr float kHeapRiseSeconds = 1.5f;
// Both hand-over waits are longer than kHeapRiseSeconds, so the heap has finished rising before a
// hand-over hides it.
constexpr double kLoaderHandOverSeconds = 2.0;
constexpr double kMixerHandOverSeconds = 2.5;

constexpr const char* kPileTag = "PickAble";

GameObject* firstChild(GameObject& o) {
    Transform* c = o.transform().child(0);
    return c ? &c->object() : nullptr;
}
} // namespace

void Buildozer::started() {
    if (Preferences::Instance()->Level() == kParkedLevel) {
        if (GameObject* place = level9Position.get())
            transform().setPositionAndRotation(place->transform().position(), place->transform().rotation());
        else reportUnset(*this, "level9Position");
        setDriver(&object(), false, "Buildozer");
        switchObject(*this, animatObject, true, "animatObject");
        object().setStatic(true);
    }
    // Replaces whatever value the registered field held. Afterwards UnloadFront lowers it, so a
    // scooped pile still counts until it is tipped.
    totalObjects = static_cast<int>(runtime().findAllWithTag(kPileTag).size());
    runtime().log().write("Total Objects: " + std::to_string(totalObjects));
}

void Buildozer::physicsStep() {
    const auto* vehicle = getComponent<VehicleController>();
    GameObject* smoke = report_.get(*this, silencerParticles, "silencerParticles");
    if (!smoke) return;
    smoke->setActive(vehicle && vehicle->throttleInput() != 0.0f);
}

void Buildozer::LoadFront(GameObject* other) {
    // busy covers the time of the animation and load the time after it; together they keep a
    // second pile out of a full bucket.
    if (load || busy) return;
    if (!other) {
        runtime().log().write("Buildozer: LoadFront needs a pile");
        return;
    }
    GameObject* arm = front.get();
    GameObject* bucket = hand.get();
    // Checked before busy is set, because the flag is cleared at the end of tweens that cannot run
    // without these parts. If both are missing, front is the one named.
    if (!arm || !bucket) {
        reportUnset(*this, arm ? "hand" : "front");
        return;
    }
    busy = true;
    setDriver(&object(), false, "Buildozer");
    switchObject(*this, handMesh, true, "handMesh");
    if (GameObject* dust = loadParticles.get())
        runtime().destroy(runtime().instantiate(*dust, other->transform().position(), glm::quat(1, 0, 0, 0)),
                          kEffectLifeSeconds);
    else reportUnset(*this, "loadParticles");
    // The pile stays for the 1 s in which the arm comes down, then goes as the bucket begins to
    // curl.
    runtime().destroy(*other, kPileRemovalSeconds);

    // The callbacks run up to 2 s later, so they hold Refs and test them, as the bulldozer or its
    // parts may be gone by then.
    Ref<Buildozer> self(this);
    Ref<GameObject> armRef(arm), bucketRef(bucket);
    TweenEngine& tweens = runtime().tweens();
    tweens.rotateLocal(*arm, glm::vec3(frontAngleMax, 0, 0), kArmDownSeconds).onComplete([self, armRef, bucketRef, &tweens] {
        if (!self || !bucketRef) return;
        tweens.rotateLocal(*bucketRef, glm::vec3(self->handAngleMin, 0, 0), kCurlSeconds).onComplete([self, armRef, &tweens] {
            if (!self) return;
            // Two seconds in, driving returns and the load counts as held, while the arm needs
            // until 4.5 s to reach its carrying angle. A tip requested meanwhile is accepted, as
            // it turns the bucket and not the arm.
            self->setDriver(&self->object(), true, "Buildozer");
            if (armRef) tweens.rotateLocal(*armRef, glm::vec3(self->frontAngleMin, 0, 0), kCarryRiseSeconds);
            self->load = true;
            self->busy = false;
        });
    });
}

void Buildozer::UnloadFront() {
    if (!load || busy) return;
    busy = true;
    // Lowered before the tip is animated, so tipEnded compares a count that already excludes this
    // pile.
    --totalObjects;
    runtime().log().write("Total Objects: " + std::to_string(totalObjects));
    setDriver(&object(), false, "Buildozer");
    GameObject* bucket = hand.get();
    if (!bucket) {
        reportUnset(*this, "hand");
        // Ends the tip at once; otherwise busy would stay set and block further requests.
        tipEnded();
        return;
    }
    Ref<Buildozer> self(this);
    runtime().tweens().rotateLocal(*bucket, glm::vec3(handAngleMax, 0, 0), kTipSeconds).onComplete([self] {
        if (self) self->tipEnded();
    });
}

// Second half of UnloadFront, run when the bucket is fully tipped or at once when there is none.
// The flags are cleared before the level steps, so a new scoop may start while the heap or a
// hand-over is still under way.
void Buildozer::tipEnded() {
    setDriver(&object(), true, "Buildozer");
    GameObject* bucket = hand.get();
    if (GameObject* dust = unloadParticles.get(); dust && bucket) {
        GameObject& copy =
            runtime().instantiate(*dust, bucket->transform().position(), bucket->transform().rotation(), bucket);
        // The copy hangs under the bucket and moves with it, so the offset is set in the bucket's
        // local space after parenting.
        copy.transform().setLocalPosition(kUnloadEffectOffset);
        runtime().destroy(copy, kEffectLifeSeconds);
    } else if (!dust) {
        reportUnset(*this, "unloadParticles");
    }
    switchObject(*this, handMesh, false, "handMesh");
    Normal();
    load = false;
    busy = false;

    // The count drops by one per tip, so each equality below is met once at most and its step is
    // not repeated.
    switch (Preferences::Instance()->Level()) {
    case kContainerSwapLevel:
        if (totalObjects == kContainerSwapAt) {
            runtime().log().write("Total Objects: " + std::to_string(totalObjects));
            switchObject(*this, container1, false, "container1");
            switchObject(*this, container2, true, "container2");
        }
        break;
    case 4:
    case 5: raiseHeap(); break;
    case kLoaderHandOverLevel:
        raiseHeap();
        if (totalObjects == kLoaderHandOverAt) startRoutine(SwitchToLoader());
        break;
    case kMixerHandOverLevel:
        raiseHeap();
        if (totalObjects == kMixerHandOverAt) startRoutine(SwitchToMixture());
        break;
    default: break;
    }
}

void Buildozer::raiseHeap() {
    GameObject* heap = upcomingSand.get();
    if (!heap) {
        reportUnset(*this, "upcomingSand");
        return;
    }
    heap->setActive(true);
    // Rises by yAxis from where it stands: from -2 to -1.5, then to -1. The next tip ends at least
    // a 2 s scoop and a 2 s tip later, so the 1.5 s rise is over by then and no height is lost.
    runtime().tweens().moveAxis(*heap, Axis::Y, heap->transform().position().y + yAxis, kHeapRiseSeconds);
}

void Buildozer::Normal() { startRoutine(normalRoutine()); }

// Comes 6 s after a tip also when a new scoop has begun; its tweens then take over arm and bucket.
Routine Buildozer::normalRoutine() {
    co_await wait(kRestWaitSeconds);
    TweenEngine& tweens = runtime().tweens();
    if (GameObject* arm = front.get()) tweens.rotateLocal(*arm, glm::vec3(0.0f), kRestSeconds);
    if (GameObject* bucket = hand.get()) tweens.rotateLocal(*bucket, glm::vec3(0.0f), kRestSeconds);
}

// Switches just the driver's control. A null vehicle is reported under the given field name, so
// callers can pass an unset reference straight in.
void Buildozer::setDriver(GameObject* vehicle, bool on, const char* field) {
    if (!vehicle) {
        reportUnset(*this, field);
        return;
    }
    if (auto* v = vehicle->getComponent<VehicleController>()) v->driverCanControl = on;
    else runtime().log().write("Buildozer: " + vehicle->path() + " has no VehicleController");
}

Routine Buildozer::SwitchToLoader() {
    // tipEnded has just given the driving back, so the bulldozer can be driven during this wait
    // and loses control in the last line.
    co_await wait(kLoaderHandOverSeconds);
    switchObject(*this, driveControls, true, "driveControls");
    switchObject(*this, freeRegCame, false, "freeRegCame");
    switchObject(*this, playerCam, true, "playerCam");
    switchObject(*this, buildozerControls, false, "buildozerControls");
    switchObject(*this, level6Arrows, true, "level6Arrows");
    switchObject(*this, animatObject, false, "animatObject");
    switchObject(*this, loaderSand, true, "loaderSand");
    switchObject(*this, upcomingSand, false, "upcomingSand");
    switchObject(*this, arrows3, true, "arrows3");
    GameObject* truck = loader.get();
    if (GameObject* cam = playerCam.get()) {
        if (auto* chase = cam->getComponent<ChaseCamera>()) chase->setTarget(truck);
        else runtime().log().write("Buildozer: " + cam->path() + " has no ChaseCamera");
    } else {
        reportUnset(*this, "playerCam");
    }
    // Hides the first child and keeps this object active: the rest routine begun by the same tip
    // is still waiting, with about 4 s to go.
    if (GameObject* own = firstChild(object())) own->setActive(false);
    if (truck) {
        if (GameObject* shown = firstChild(*truck)) shown->setActive(true);
        truck->setStatic(false);
    }
    setDriver(truck, true, "loader");
    setDriver(&object(), false, "Buildozer");
}

Routine Buildozer::SwitchToMixture() {
    co_await wait(kMixerHandOverSeconds);
    setDriver(&object(), false, "Buildozer");
    switchObject(*this, driveControls, true, "driveControls");
    GameObject* mixer = mixture.get();
    setDriver(mixer, true, "mixture");
    if (mixer) {
        if (GameObject* shown = firstChild(*mixer)) shown->setActive(true);
        if (GameObject* place = mixturePositio.get())
            mixer->transform().setPositionAndRotation(place->transform().position(), place->transform().rotation());
        else reportUnset(*this, "mixturePositio");
    }
    switchObject(*this, mixtureControls, true, "mixtureControls");
    switchObject(*this, buldozerControls, false, "buldozerControls");
    switchObject(*this, activForMixturelevel9, true, "activForMixturelevel9");
    if (GameObject* rig = freeRegCame.get()) {
        if (auto* look = rig->getComponentInChildren<FreeLookRig>(true)) look->setFollowTarget(mixer);
        else runtime().log().write("Buildozer: " + rig->path() + " has no FreeLookRig");
    } else {
        reportUnset(*this, "freeRegCame");
    }
    // Reads the level again after the wait and leaves the heap alone if it is no longer 9.
    if (Preferences::Instance()->Level() == kMixerHandOverLevel) switchObject(*this, upcomingSand, false, "upcomingSand");
}

DIG_REGISTER_TYPE(Buildozer, t) {
    t.field("front", &Buildozer::front);
    t.field("hand", &Buildozer::hand);
    t.field("frontAngleMax", &Buildozer::frontAngleMax);
    t.field("frontAngleMin", &Buildozer::frontAngleMin);
    t.field("handAngleMin", &Buildozer::handAngleMin);
    t.field("handAngleMax", &Buildozer::handAngleMax);
    t.field("silencerParticles", &Buildozer::silencerParticles);
    t.field("unloadParticles", &Buildozer::unloadParticles);
    t.field("loadParticles", &Buildozer::loadParticles);
    t.field("handMesh", &Buildozer::handMesh);
    t.field("driveControls", &Buildozer::driveControls);
    t.field("level9Position", &Buildozer::level9Position);
    t.field("container1", &Buildozer::container1);
    t.field("container2", &Buildozer::container2);
    t.field("upcomingSand", &Buildozer::upcomingSand);
    t.field("loader", &Buildozer::loader);
    t.field("freeRegCame", &Buildozer::freeRegCame);
    t.field("playerCam", &Buildozer::playerCam);
    t.field("buildozerControls", &Buildozer::buildozerControls);
    t.field("animatObject", &Buildozer::animatObject);
    t.field("loaderSand", &Buildozer::loaderSand);
    t.field("arrows3", &Buildozer::arrows3);
    t.field("level6Arrows", &Buildozer::level6Arrows);
    t.field("totalObjects", &Buildozer::totalObjects);
    t.field("mixture", &Buildozer::mixture);
    t.field("mixturePositio", &Buildozer::mixturePositio);
    t.field("mixtureControls", &Buildozer::mixtureControls);
    // A different field from buildozerControls above: this panel is hidden for the mixer, the
    // other for the loader.
    t.field("buldozerControls", &Buildozer::buldozerControls);
    t.field("activForMixturelevel9", &Buildozer::activForMixturelevel9);
    t.method("LoadFront", &Buildozer::LoadFront);
    t.method("UnloadFront", &Buildozer::UnloadFront);
    t.method("Normal", &Buildozer::Normal);
}

} // namespace dig
