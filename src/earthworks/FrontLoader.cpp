#include "earthworks/FrontLoader.h"

#include <cstdio>
#include <string>

#include "flow/GameManager.h"
#include "flow/MissionAI.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr float kArmRaiseSeconds = 2.0f;
constexpr float kBucketTipSeconds = 2.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kReturnSeconds = 0.5f;
constexpr int kStonesToFinish = 2;
constexpr float kItemsToFinish = 25.0f;
constexpr double kCompletionDelaySeconds = 0.1;

constexpr const char* kCollectTag = "Pick123";
constexpr const char* kStoneTag = "PickAble";
constexpr const char* kPlacingAreaTag = "position1";
constexpr const char* kTakenTag = "Untagged";

// What the loader's own sound source plays: the bucket scooping a stone up, the stone sliding off the
// tipped bucket, the stone settling in its slot, and a collected object.
constexpr const char* kScoopClip = "stoneScoop";
constexpr const char* kSlideClip = "stoneSlide";
constexpr const char* kSetClip = "stoneThump";
constexpr const char* kCollectClip = "giftPop";

// A float the way the counter is shown in the log: "1", "25", "2.5".
std::string plainNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}
} // namespace

void FrontLoader::physicsStep() {
    const auto* vehicle = object().getComponentInParent<VehicleController>();
    GameObject* smoke = report_.get(*this, silencerParticles, "silencerParticles");
    if (!smoke) return;
    smoke->setActive(vehicle && vehicle->throttleInput() != 0.0f);
}

void FrontLoader::triggerEntered(Collider& other) {
    GameObject& o = other.object();
    if (o.compareTag(kCollectTag)) collect(o);
    if (o.compareTag(kStoneTag) && !loaded) takeStone(o);
    if (o.compareTag(kPlacingAreaTag) && loaded) placeStone(o);
}

void FrontLoader::triggerExited(Collider& other) {
    if (other.object().compareTag(kPlacingAreaTag) && dropped) Normal();
}

void FrontLoader::collect(GameObject& item) {
    item.setActive(false);
    playSound(kCollectClip);
    count1 += 1.0f;
    runtime().log().write(plainNumber(count1));
    // The tracker shows the collected share too; it has no other caller in the collecting level.
    MissionAI::updateRegistered(runtime());
    // Every object from the 25th on asks again; the level run controller takes the first.
    if (count1 >= kItemsToFinish) startRoutine(lvlComplete());
}

void FrontLoader::takeStone(GameObject& found) {
    found.transform().setParent(&transform(), true);
    stone = &found;
    if (GameObject* marker = objPos.get()) found.transform().setLocalPosition(marker->transform().localPosition());
    else reportUnset(*this, "objPos");
    found.setTag(kTakenTag);
    playSound(kScoopClip);
    freezeLoader(true);
    LoadFront();
}

void FrontLoader::placeStone(GameObject& area) {
    dropped = true;
    freezeLoader(true);
    if (GameObject* carried = stone.get()) {
        carried->transform().setParent(&area.transform(), true);
        if (const Transform* slot = area.transform().child(count)) {
            TweenEngine& tweens = runtime().tweens();
            Ref<FrontLoader> self(this);
            // The stone is set when its slide ends, also when leaving the area cuts the slide short.
            tweens.moveLocal(*carried, slot->localPosition(), kSlideSeconds).onComplete([self] {
                if (self) self->playSound(kSetClip);
            });
            tweens.rotateLocal(*carried, slot->localRotation(), kSlideSeconds);
        } else {
            runtime().log().write("FrontLoader: " + area.path() + " has no slot " + std::to_string(count));
        }
    } else {
        reportUnset(*this, "stone");
    }
    playSound(kSlideClip);
    UnloadFront();
}

void FrontLoader::LoadFront() {
    loaded = true;
    GameObject* arm = front.get();
    if (!arm) {
        reportUnset(*this, "front");
        return;
    }
    Ref<FrontLoader> self(this);
    Ref<GameObject> carried = stone;
    TweenEngine& tweens = runtime().tweens();
    tweens.rotateLocal(*arm, glm::vec3(frontAngleMin, 0.0f, 0.0f), kArmRaiseSeconds).onComplete([self, carried, &tweens] {
        if (!self) return;
        self->freezeLoader(false);
        if (GameObject* s = carried.get()) tweens.rotateLocal(*s, glm::vec3(0.0f), 0.0f);
    });
}

void FrontLoader::UnloadFront() {
    if (GameObject* bucket = hand.get()) {
        Ref<FrontLoader> self(this);
        runtime().tweens().rotateLocal(*bucket, glm::vec3(0.0f, 0.0f, handAngleMax), kBucketTipSeconds).onComplete([self] {
            if (self) self->freezeLoader(false);
        });
    } else {
        reportUnset(*this, "hand");
    }
    ++count;
    if (count >= kStonesToFinish) startRoutine(lvlComplete());
    MissionAI::updateRegistered(runtime());
}

void FrontLoader::Normal() {
    loaded = false;
    // The stone placed now; a new one may be in the bucket before the arm is down, and must stay a trigger.
    Ref<GameObject> placed = stone;
    if (GameObject* s = placed.get()) {
        // Leaving within the 1 s slide: the stone first lands in its slot, or its slide would go on in world
        // coordinates once it has no parent and put it far from the wall.
        runtime().tweens().kill(*s, true);
        s->transform().setParent(nullptr, true);
    }
    TweenEngine& tweens = runtime().tweens();
    if (GameObject* bucket = hand.get()) tweens.rotateLocal(*bucket, glm::vec3(0.0f), kReturnSeconds);
    else reportUnset(*this, "hand");
    GameObject* arm = front.get();
    if (!arm) {
        reportUnset(*this, "front");
        return;
    }
    Ref<FrontLoader> self(this);
    tweens.rotateLocal(*arm, glm::vec3(0.0f), kReturnSeconds).onComplete([self, placed] {
        if (!self) return;
        self->dropped = false;
        if (GameObject* s = placed.get()) {
            if (auto* shape = s->getComponent<MeshCollider>()) shape->setTrigger(false);
            else self->runtime().log().write("FrontLoader: " + s->path() + " has no mesh collider");
        }
        if (self->stone == placed.get()) self->stone.reset();
    });
}

void FrontLoader::playSound(const char* clip) { report_.playOnce(*this, clip); }

void FrontLoader::freezeLoader(bool frozen) {
    GameObject* vehicle = report_.get(*this, Loader, "Loader");
    if (!vehicle) return;
    if (auto* rb = vehicle->getComponent<RigidBody>()) rb->setConstraints(frozen ? Freeze::all : Freeze::none);
    else report_.say(*this, "FrontLoader: " + vehicle->path() + " has no rigid body");
}

Routine FrontLoader::lvlComplete() {
    co_await wait(kCompletionDelaySeconds);
    if (auto* gm = runtime().findObjectOfType<GameManager>()) gm->LevelComplete();
    else runtime().log().write("FrontLoader: the scene has no GameManager");
}

DIG_REGISTER_TYPE(FrontLoader, t) {
    t.field("front", &FrontLoader::front);
    t.field("hand", &FrontLoader::hand);
    t.field("objPos", &FrontLoader::objPos);
    t.field("Loader", &FrontLoader::Loader);
    t.field("stone", &FrontLoader::stone);
    t.field("frontAngleMin", &FrontLoader::frontAngleMin);
    t.field("handAngleMax", &FrontLoader::handAngleMax);
    t.field("count1", &FrontLoader::count1);
    t.field("count", &FrontLoader::count);
    t.field("silencerParticles", &FrontLoader::silencerParticles);
    t.method("LoadFront", &FrontLoader::LoadFront);
    t.method("UnloadFront", &FrontLoader::UnloadFront);
    t.method("Normal", &FrontLoader::Normal);
}

} // namespace dig
