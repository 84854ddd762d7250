/*
 * Small helpers that let one component hand control or the camera over to another object. Each
 * looks up the component it needs at the moment of the call, changes one setting on it, and logs a
 * line in the owner's name when it is not there, so a hand-over made of several calls carries on
 * past a gap.
 */
#include "lifting/VehicleSwitch.h"

#include <string>

#include "platform/camera/FollowCamera.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig::vehicles {

namespace {
// Builds lines such as "Trailer: mobileCrane has no RigidBody".
void skipped(const Component& owner, std::string_view what, std::string_view lacks) {
    owner.runtime().log().write(owner.typeInfo().name + ": " + std::string(what) + " " + std::string(lacks));
}
} // namespace

void setDriverControl(const Component& owner, GameObject* vehicle, bool on, std::string_view what) {
    if (!vehicle) return skipped(owner, what, "is not set");
    if (auto* v = vehicle->getComponent<VehicleController>())
        v->driverCanControl = on;
    else
        skipped(owner, what, "has no VehicleController");
}

void setKinematic(const Component& owner, GameObject* vehicle, bool on, std::string_view what) {
    // A null vehicle is passed over without a log line; Trailer calls setDriverControl with the
    // same vehicle just before, and that call logs it.
    if (!vehicle) return;
    if (auto* body = vehicle->getComponent<RigidBody>())
        body->setKinematic(on);
    else
        skipped(owner, what, "has no RigidBody");
}

void followWithCamera(const Component& owner, GameObject* anchor) {
    // The anchor is handed on as it comes, without a null test here.
    if (auto* cam = owner.runtime().findObjectOfType<FollowCamera>())
        cam->setAnchor(anchor);
    else
        skipped(owner, "the scene", "has no FollowCamera");
}

void lookWithRig(const Component& owner, GameObject* target) {
    if (auto* rig = owner.runtime().findObjectOfType<FreeLookRig>())
        rig->setFollowTarget(target);
    else
        skipped(owner, "the scene", "has no FreeLookRig");
}

} // namespace dig::vehicles
