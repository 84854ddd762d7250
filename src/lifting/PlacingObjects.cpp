/*
 * Flies a list of loads to their target poses one at a time and, in some levels, then brings up
 * the next set. PlacingNow starts two tweens for the load at `count`; the end of the move calls
 * landed(), which advances `count` and calls PlacingNow again, so the chain feeds itself from one
 * outside call. After the last load setFinished() advances `placing` and starts a routine that
 * waits before it shows the new set. `count` is not reset here, so once the list is used up
 * further calls to PlacingNow return at once.
 */
#include "lifting/PlacingObjects.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "lifting/Hook.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr double kNextSetSeconds = 2.5;
constexpr int kCraneMoveLevel = 12;
constexpr int kCraneMoveSet = 3; // the crane takes its new pose before this set is shown
// Each load clunks as the hook takes it and settles as it lands in its place.
constexpr const char* kPlacingTakeClip = "hookLatch";
constexpr const char* kPlacingLandClip = "loadSettle";

// In the other levels the chain simply ends after the last load has landed.
bool setsFollowOneAnother(int level) {
    return level == 10 || level == 12 || level == 13;
}
} // namespace

void PlacingObjects::PlacingNow() {
    if (count < 0 || count >= static_cast<int>(placingObjects.size())) return;
    GameObject* load = elementOf(*this, placingObjects, count, "placingObjects");
    GameObject* target = elementOf(*this, placingObjectsPositions, count, "placingObjectsPositions");
    // With either reference missing no tween starts, so no completion follows and the chain stops
    // at this load.
    if (!load || !target) return;
    // The load is freed from its carrier before the tweens start, so the carrier's own movement no
    // longer drags it off its path.
    load->transform().setParent(nullptr, true);
    playOnce(kPlacingTakeClip);
    TweenEngine& tweens = runtime().tweens();
    tweens.rotate(*load, target->transform().eulerAngles(), animationSpeed);
    // The component may be gone before the flight ends, so the callback holds a Ref and tests it
    // instead of capturing `this`. Both tweens last equally long, and only the move advances the
    // chain.
    Ref<PlacingObjects> self(this);
    tweens.move(*load, target->transform().position(), animationSpeed).onComplete([self] {
        if (PlacingObjects* p = self.get()) p->landed();
    });
}

void PlacingObjects::playOnce(const char* clip) { report_.playOnce(*this, clip); }

void PlacingObjects::landed() {
    playOnce(kPlacingLandClip);
    // With three loads `count` goes 0, 1, 2 and then 3, which equals the list size and marks the
    // set as finished.
    ++count;
    const int loads = static_cast<int>(placingObjects.size());
    if (count < loads) {
        PlacingNow();
        return;
    }
    if (count == loads && setsFollowOneAnother(Preferences::Instance()->Level())) setFinished();
}

void PlacingObjects::setFinished() {
    runtime().log().write("Calling and placing count is " + std::to_string(placing));
    // The size is cast to int before 1 is subtracted, so an empty list gives -1 and returns here
    // instead of wrapping round. With four sets, `placing` 3 is the last and goes no further.
    if (placing >= static_cast<int>(placingParents.size()) - 1) return;
    ++placing;
    switchObject(*this, placer, true, "placer");
    // Only a grapple's hook holds on between sets; a level that places its sets by button or with a crane has
    // no hook to free.
    if (Hook* hook = runtime().findObjectOfType<Hook>()) hook->isPick = false;
    startRoutine(WaitForAnother());
    runtime().log().write("Placing count: " + std::to_string(placing));
}

Routine PlacingObjects::WaitForAnother() {
    co_await wait(kNextSetSeconds);
    // `placing` was already advanced before the wait, so this is the step from set 2 to set 3.
    if (Preferences::Instance()->Level() == kCraneMoveLevel && placing == kCraneMoveSet) {
        GameObject* c = report_.get(*this, crane, "crane");
        GameObject* pose = report_.get(*this, cranePosition, "cranePosition");
        if (c && pose) {
            // The pose is copied before the new parent is set, so the crane is already in place
            // when it is attached.
            cranes::copyPose(c->transform(), pose->transform());
            if (GameObject* parent = report_.get(*this, cranParent, "cranParent"))
                c->transform().setParent(&parent->transform(), true);
        }
    }
    // Showing the new set also hides all the others; empty entries are passed over.
    for (size_t i = 0; i < placingParents.size(); ++i)
        if (GameObject* set = placingParents[i].get()) set->setActive(static_cast<int>(i) == placing);
}

DIG_REGISTER_TYPE(PlacingObjects, t) {
    t.field("placingParents", &PlacingObjects::placingParents);
    t.field("placingObjects", &PlacingObjects::placingObjects);
    t.field("placingObjectsPositions", &PlacingObjects::placingObjectsPositions);
    t.field("placer", &PlacingObjects::placer);
    t.field("animationSpeed", &PlacingObjects::animationSpeed, {-10000, 10000});
    t.field("count", &PlacingObjects::count);
    t.field("placing", &PlacingObjects::placing);
    t.optionalField("crane", &PlacingObjects::crane);
    t.optionalField("cranePosition", &PlacingObjects::cranePosition);
    t.optionalField("cranParent", &PlacingObjects::cranParent);
    t.method("PlacingNow", &PlacingObjects::PlacingNow);
}

} // namespace dig
