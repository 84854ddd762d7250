#include "lifting/Trailer.h"

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "lifting/VehicleSwitch.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dig {

namespace {
constexpr const char* kDestinationTag = "Destination";
constexpr float kStopDrag = 200.0f; // stops the truck within a short distance
constexpr int kHandOverLevel = 8;
constexpr double kHandOverSeconds = 1.5;
// Heard on the truck's own source: the chime of a delivery made, the thump of the pillars left on site.
constexpr const char* kArrivedClip = "parkedChime";
constexpr const char* kLoadLeftClip = "loadSettle";
} // namespace

void Trailer::triggerEntered(Collider& other) {
    if (!other.object().compareTag(kDestinationTag)) return;
    runtime().destroy(other.object()); // each marker fires once
    if (auto* body = getComponent<RigidBody>())
        body->setDrag(kStopDrag);
    else
        report_.say(*this, "Trailer: no RigidBody on " + object().path());
    playOnce(kArrivedClip);
    if (Preferences::Instance()->Level() == kHandOverLevel) SwitchToMobileCrane();
}

void Trailer::SwitchToMobileCrane() {
    startRoutine(handOverToCrane());
}

Routine Trailer::handOverToCrane() {
    co_await wait(kHandOverSeconds);
    switchObject(*this, mobileCranControls, true, "mobileCranControls");
    vehicles::setDriverControl(*this, &object(), false, "the truck");
    vehicles::setKinematic(*this, &object(), true, "the truck");
    GameObject* craneTruck = report_.get(*this, mobileCrane, "mobileCrane");
    vehicles::setDriverControl(*this, craneTruck, true, "mobileCrane");
    vehicles::setKinematic(*this, craneTruck, false, "mobileCrane");
    if (GameObject* pose = report_.get(*this, level8NewPosition, "level8NewPosition"))
        cranes::copyPose(transform(), pose->transform());
    vehicles::followWithCamera(*this, craneTruck);
    // After the truck has moved: pillars riding on it come along to the parked pose and stay there.
    if (GameObject* load = report_.get(*this, pillars, "pillars")) {
        load->transform().setParent(nullptr, true);
        playOnce(kLoadLeftClip);
    }
}

void Trailer::playOnce(const char* clip) { report_.playOnce(*this, clip); }

DIG_REGISTER_TYPE(Trailer, t) {
    t.field("mobileCrane", &Trailer::mobileCrane);
    t.field("level8NewPosition", &Trailer::level8NewPosition);
    t.field("mobileCranControls", &Trailer::mobileCranControls);
    t.field("pillars", &Trailer::pillars);
    t.method("SwitchToMobileCrane", &Trailer::SwitchToMobileCrane);
}

} // namespace dig
