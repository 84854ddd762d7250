/*
 * Provides stateless steps for passing play between machines: driver control, the camera's anchor
 * and a vehicle's first child. Each step looks up what it needs when called, and if something is
 * missing it logs a line for the owner and changes nothing.
 */
#include "hauling/HandOver.h"

#include <string>

#include "flow/SceneRefs.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/VehicleController.h"

namespace dig::handover {

void setDriving(const Component& owner, GameObject* vehicle, bool on, std::string_view field) {
    if (!vehicle) return reportUnset(owner, field);
    auto* controller = vehicle->getComponent<VehicleController>();
    if (!controller) {
        owner.runtime().log().write(owner.typeInfo().name + ": " + std::string(field) +
                                    " has no VehicleController");
        return;
    }
    // A SpokenName that watches this vehicle, with no panel set, says the machine's name when this
    // turns from false to true.
    controller->driverCanControl = on;
}

// An empty reference becomes a null pointer and is reported by the pointer version, so both forms
// behave alike.
void setDriving(const Component& owner, const Ref<GameObject>& vehicle, bool on, std::string_view field) {
    setDriving(owner, vehicle.get(), on, field);
}

void followCameraTo(const Component& owner, const Ref<GameObject>& target, std::string_view field) {
    auto* camera = owner.runtime().findObjectOfType<FollowCamera>();
    // Tested before the target, so when both are missing only the camera is logged.
    if (!camera) {
        owner.runtime().log().write(owner.typeInfo().name + ": the scene has no FollowCamera");
        return;
    }
    if (!target) return reportUnset(owner, field);
    camera->setAnchor(target.get());
}

void switchFirstChild(const Component& owner, GameObject* vehicle, bool on, std::string_view field) {
    if (!vehicle) return reportUnset(owner, field);
    Transform* first = vehicle->transform().child(0);
    if (!first) {
        reportMissingElement(owner, std::string(field) + " children", 0);
        return;
    }
    // Only child 0 is switched; the vehicle object and its other children keep their own state.
    first->object().setActive(on);
}

} // namespace dig::handover
