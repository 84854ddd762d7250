/*
 * Handles two physics contacts of a load, each gated by the other object's name and by a level
 * number, so in a given level at most one of them has an effect.
 */
#include "lifting/PickObjects.h"

#include "flow/Preferences.h"
#include "flow/ProgressBar.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace dig {

namespace {
constexpr int kDestroyerLevel = 3;
constexpr int kFinalLevel = 1;
constexpr int kTaskDone = 100;
constexpr const char* kCraneLoadSetClip = "loadSettle";
} // namespace

void PickObjects::collisionEntered(const Collision& contact) {
    // The other object can be absent from a contact, so it is tested before its name is read.
    if (!contact.otherObject || contact.otherObject->name() != "Destroyer") return;
    if (Preferences::Instance()->Level() == kDestroyerLevel) runtime().destroy(object());
}

void PickObjects::triggerEntered(Collider& other) {
    if (other.object().name() != "Final" || Preferences::Instance()->Level() != kFinalLevel) return;
    // The clip and the progress report have no guard of their own, so entering again repeats both
    // requests.
    report_.playOnce(*this, kCraneLoadSetClip);
    if (ProgressBar* bar = runtime().findObjectOfType<ProgressBar>())
        bar->Progress(kTaskDone);
    else
        runtime().log().write("PickObjects: the scene has no ProgressBar");
}

// There are no fields to bind; the cast only marks the parameter as used.
DIG_REGISTER_TYPE(PickObjects, t) {
    (void)t;
}

} // namespace dig
