/*
 * Keeps a list of tagged objects inside the trigger and sets two buttons from that list and the
 * bulldozer's state. The trigger events maintain inReach_; frame() and Scoop() both read it
 * through pileInReach(), so the button and the scoop agree on which pile counts.
 */
#include "earthworks/PileReach.h"

#include <algorithm>

#include "earthworks/Buildozer.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"

namespace dig {

namespace {
constexpr const char* kPileTag = "PickAble";
} // namespace

void PileReach::frame() {
    const Buildozer* dozer = buildozer.get();
    // Without a bulldozer this is false, which hides both buttons and keeps the calls through
    // dozer below from running on null.
    const bool idle = dozer && !dozer->working();
    const bool canScoop = idle && !dozer->holdsLoad() && pileInReach();
    const bool canTip = idle && dozer->holdsLoad();
    if (GameObject* b = scoopButton.get(); b && b->activeSelf() != canScoop) b->setActive(canScoop);
    if (GameObject* b = tipButton.get(); b && b->activeSelf() != canTip) b->setActive(canTip);
}

void PileReach::triggerEntered(Collider& other) {
    GameObject& o = other.object();
    if (!o.compareTag(kPileTag)) return;
    // An object with several colliders can enter more than once; it is listed once.
    if (std::find(inReach_.begin(), inReach_.end(), &o) == inReach_.end()) inReach_.emplace_back(&o);
}

void PileReach::triggerExited(Collider& other) {
    GameObject* o = &other.object();
    // The tag is not tested, because it may have changed since the object entered. Empty
    // references are dropped in the same pass.
    std::erase_if(inReach_, [o](const Ref<GameObject>& r) { return !r || r.get() == o; });
}

GameObject* PileReach::pileInReach() const {
    // A listed object may have been switched off or retagged since it entered, so both are tested
    // at each use.
    for (const Ref<GameObject>& r : inReach_)
        if (GameObject* o = r.get(); o && o->activeInHierarchy() && o->compareTag(kPileTag)) return o;
    return nullptr;
}

void PileReach::Scoop() {
    Buildozer* dozer = buildozer.get();
    if (!dozer) {
        reportUnset(*this, "buildozer");
        return;
    }
    GameObject* pile = pileInReach();
    if (!pile) {
        runtime().log().write("PileReach: no pile in reach");
        return;
    }
    // A pile taken now is gone (1 s) before the bucket can take another (after the tip).
    dozer->LoadFront(pile);
}

DIG_REGISTER_TYPE(PileReach, t) {
    t.field("buildozer", &PileReach::buildozer);
    t.field("scoopButton", &PileReach::scoopButton);
    t.field("tipButton", &PileReach::tipButton);
    t.method("Scoop", &PileReach::Scoop);
}

} // namespace dig
