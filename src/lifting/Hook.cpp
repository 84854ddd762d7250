/*
 * Drives the gripping tool from trigger contacts. Entering shrinks "destroy1" objects; staying
 * takes a log or sets the held one down, with `isPick` deciding which of the two can happen;
 * leaving can end the effect and ask for completion again. `count` picks the next slot and also
 * decides when the job is done, so the slot must be looked up before it is raised. All completion
 * requests meet in one latched routine, which tells the GameManager after a short delay.
 * `LoadFront` is a separate set of tweens, and the cutter's callback frees the machine's body.
 */
#include "lifting/Hook.h"

#include <string>

#include "earthworks/ExcavatorControl.h"
#include "flow/GameManager.h"
#include "flow/MissionAI.h"
#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr const char* kShrinkTag = "destroy1";
constexpr const char* kLogTag = "wood";
constexpr const char* kDropZoneTag = "position1";
constexpr const char* kTakenTag = "Untagged";

constexpr int kLogsToFinish = 3;
constexpr int kTouchesToFinish = 35;
constexpr float kShrinkSeconds = 1.0f;
constexpr int kParticleOffLevel = 7; // leaving the trigger ends the effect only here

// Where a taken log sits in the tool and how it turns there.
constexpr glm::vec3 kHeldAt{0.0f, -0.91f, -0.41f};
constexpr glm::vec3 kHeldTurn{-82.12501f, -142.407f, -29.232f};
constexpr float kHeldTurnSeconds = 1.0f;
constexpr float kSetDownSeconds = 1.0f;

constexpr float kJawSeconds = 0.5f;
constexpr float kJawClosed = 5.0f; // left at -5, right at +5 degrees about z
constexpr float kJawOpen = 50.0f;  // left at +50, right at -50

constexpr float kFrontRestSeconds = 2.0f;
constexpr glm::vec3 kCutterRest{-90.0f, 0.0f, 90.0f};
constexpr double kCompletionDelaySeconds = 0.1;

// What the tool's own source plays: a log gripped, a log set into its slot, a "destroy1" object cleared.
constexpr const char* kGripClip = "hookLatch";
constexpr const char* kLogSetClip = "loadSettle";
constexpr const char* kClearedClip = "leafPop";
} // namespace

void Hook::started() {
    // Replaces whatever the registered field held with the objects the scene has now.
    objects.clear();
    for (GameObject* o : runtime().findAllWithTag(kShrinkTag))
        objects.emplace_back(o);
    totalObject = static_cast<int>(objects.size());
}

void Hook::triggerEntered(Collider& other) {
    GameObject& o = other.object();
    if (o.compareTag(kShrinkTag)) {
        if (GameObject* effect = report_.get(*this, PARTICLE, "PARTICLE")) effect->setActive(true);
        runtime().tweens().scale(o, 0.0f, kShrinkSeconds);
        playOnce(kClearedClip);
        // Contacts are counted, not objects: the tag stays on while the object shrinks, so
        // entering again adds one more.
        ++count;
        runtime().log().write(std::to_string(count));
        if (count >= kTouchesToFinish) requestCompletion();
    }
    MissionAI::updateRegistered(runtime());
}

// The tests run on every stay call, so a log or zone already in contact is handled as soon as
// `isPick` changes, without a new entry.
void Hook::triggerStayed(Collider& other) {
    GameObject& o = other.object();
    if (o.compareTag(kLogTag) && !isPick) takeLog(o);
    // A failed set-down leaves `isPick` true, so the next stay call tries again.
    if (o.compareTag(kDropZoneTag) && isPick && !setLogDown(o)) return;
    MissionAI::updateRegistered(runtime());
}

void Hook::takeLog(GameObject& log) {
    TweenEngine& tweens = runtime().tweens();
    // A log may bob or turn on its own until it is taken.
    tweens.kill(log);
    placingObject = &log;
    // Without the new tag, a log still in contact would be gripped again from its slot once
    // `setLogDown` clears `isPick`.
    log.setTag(kTakenTag);
    log.transform().setParent(&transform(), true);
    if (auto* capsule = log.getComponent<CapsuleCollider>()) tweens.pause(*capsule);
    isPick = true;
    // The position jumps at once, while the turn below takes a second; both are local to the tool,
    // so the parent must be set first.
    tweens.moveLocal(log, kHeldAt, 0.0f);
    tweens.rotateLocal(log, kHeldTurn, kHeldTurnSeconds);
    turnJaws(-kJawClosed, kJawClosed);
    playOnce(kGripClip);
    if (GameObject* marker = report_.get(*this, dropPos, "dropPos")) marker->setActive(true);
}

bool Hook::setLogDown(GameObject& zone) {
    GameObject* log = report_.get(*this, placingObject, "placingObject");
    // `count` is still the number before this log: the first goes to child 0, the third to child
    // 2, if no "destroy1" touch has raised it.
    Transform* slot = zone.transform().child(count);
    if (!log || !slot) {
        if (log)
            report_.say(*this, "Hook: drop zone " + zone.path() + " has no slot " + std::to_string(count));
        return false;
    }
    log->transform().setParent(slot, true);
    TweenEngine& tweens = runtime().tweens();
    tweens.moveLocal(*log, glm::vec3(0.0f), kSetDownSeconds);
    tweens.rotateLocal(*log, glm::vec3(0.0f), kSetDownSeconds);
    isPick = false;
    turnJaws(kJawOpen, -kJawOpen);
    playOnce(kLogSetClip);
    ++count;
    if (count >= kLogsToFinish) requestCompletion();
    return true;
}

void Hook::playOnce(const char* clip) { report_.playOnce(*this, clip); }

// Angles are local, in degrees about z, and x and y are turned to zero. Each jaw is looked up on
// its own, so one missing jaw does not hold up the other.
void Hook::turnJaws(float left, float right) {
    ExcavatorControl* machine = report_.get(*this, excavator, "excavator");
    if (!machine) return;
    TweenEngine& tweens = runtime().tweens();
    if (GameObject* l = report_.get(*this, machine->grappleleft, "excavator.grappleleft"))
        tweens.rotateLocal(*l, {0.0f, 0.0f, left}, kJawSeconds);
    if (GameObject* r = report_.get(*this, machine->grappleright, "excavator.grappleright"))
        tweens.rotateLocal(*r, {0.0f, 0.0f, right}, kJawSeconds);
}

void Hook::triggerExited(Collider& other) {
    // Checked for any collider that leaves, not just a "destroy1" object.
    if (Preferences::Instance()->Level() == kParticleOffLevel)
        if (GameObject* effect = report_.get(*this, PARTICLE, "PARTICLE")) effect->setActive(false);
    if (!other.object().compareTag(kDropZoneTag) || count < kLogsToFinish) return;
    ExcavatorControl* machine = report_.get(*this, excavator, "excavator");
    if (machine && !machine->picked) requestCompletion();
}

void Hook::requestCompletion() {
    startRoutine(lvlComplete());
}

Routine Hook::lvlComplete() {
    if (called) co_return;
    // Set before the wait, so a request arriving during the 0.1 s ends above and the level
    // completes once.
    called = true;
    co_await wait(kCompletionDelaySeconds);
    if (GameManager* gm = runtime().findObjectOfType<GameManager>())
        gm->LevelComplete();
    else
        report_.say(*this, "Hook: the scene has no GameManager");
}

void Hook::LoadFront() {
    TweenEngine& tweens = runtime().tweens();
    const std::pair<const Ref<GameObject>*, const char*> parts[] = {{&topleft, "topleft"},
                                                                    {&topright, "topright"},
                                                                    {&bottomleft, "bottomleft"},
                                                                    {&bottomright, "bottomright"}};
    for (const auto& [part, field] : parts)
        if (GameObject* p = report_.get(*this, *part, field))
            tweens.rotateLocal(*p, glm::vec3(0.0f), kFrontRestSeconds);
    // Without a cutter the four parts still swing, but no callback runs: the body keeps its
    // constraints and `loaded` stays false.
    GameObject* c = report_.get(*this, cutter, "cutter");
    if (!c) return;
    // The callback comes two seconds later, when the tool may be gone, so it holds a Ref and tests
    // it.
    Ref<Hook> self(this);
    tweens.rotateLocal(*c, kCutterRest, kFrontRestSeconds).onComplete([self] {
        Hook* h = self.get();
        if (!h) return;
        if (GameObject* machine = h->report_.get(*h, h->excavatormachine, "excavatormachine")) {
            // Zero leaves no constraint flag set, so physics can move the body on all axes, but
            // only after the cutter's swing has ended.
            if (auto* body = machine->getComponent<RigidBody>())
                body->setConstraints(0);
            else
                h->report_.say(*h, "Hook: excavatormachine has no RigidBody");
        }
        if (GameObject* t = h->report_.get(*h, h->tree, "tree"))
            h->runtime().tweens().rotateLocal(*t, glm::vec3(0.0f), 0.0f);
        h->loaded = true;
    });
}

DIG_REGISTER_TYPE(Hook, t) {
    t.field("isPick", &Hook::isPick);
    t.field("completion", &Hook::completion);
    t.optionalField("placingObject", &Hook::placingObject);
    t.optionalField("pickObjectPos", &Hook::pickObjectPos);
    t.field("tree", &Hook::tree);
    t.optionalField("objPos", &Hook::objPos);
    t.field("excavatormachine", &Hook::excavatormachine);
    t.field("cutter", &Hook::cutter);
    t.field("excavator", &Hook::excavator);
    t.field("dropPos", &Hook::dropPos);
    t.field("topleft", &Hook::topleft);
    t.field("topright", &Hook::topright);
    t.field("bottomleft", &Hook::bottomleft);
    t.field("bottomright", &Hook::bottomright);
    t.field("frontAngleMax", &Hook::frontAngleMax);
    t.field("frontAngleMin", &Hook::frontAngleMin);
    t.field("count", &Hook::count);
    t.field("PARTICLE", &Hook::PARTICLE);
    t.field("objects", &Hook::objects);
    t.field("totalObject", &Hook::totalObject);
    t.method("LoadFront", &Hook::LoadFront);
}

} // namespace dig
