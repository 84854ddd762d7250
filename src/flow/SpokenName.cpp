/*
 * Finds the moment control is gained by comparing each frame's answer with the one remembered from
 * the frame before. started() fills that memory first, so control held from the beginning is not
 * seen as a change.
 */
#include "flow/SpokenName.h"

#include "flow/SceneRefs.h"
#include "flow/Speech.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/VehicleController.h"

namespace dig {

VehicleController* SpokenName::vehicle() const {
    const GameObject* carrier = machine ? machine.get() : &object();
    return carrier->getComponent<VehicleController>();
}

bool SpokenName::hasControl(bool& watched) const {
    watched = true;
    // A set panel takes precedence: the vehicle is not asked, even while the panel is hidden.
    if (const GameObject* panel = controls.get()) return panel->activeInHierarchy();
    if (const VehicleController* v = vehicle()) return v->driverCanControl;
    watched = false;
    return false;
}

void SpokenName::started() {
    bool watched = false;
    hadControl_ = hasControl(watched);
}

void SpokenName::frame() {
    bool watched = false;
    const bool control = hasControl(watched);
    if (!watched) {
        // The missing source is checked again every frame, so the flag keeps the log to one line.
        if (!reported_) reportUnset(*this, machine ? "machine" : "controls");
        reported_ = true;
        return;
    }
    if (control && !hadControl_) runtime().service<Speech>().say(*this, voice_, spokenName);
    // Updated when control is lost too, so a machine that gets the controls back is named again.
    hadControl_ = control;
}

DIG_REGISTER_TYPE(SpokenName, t) {
    t.field("spokenName", &SpokenName::spokenName);
    t.optionalField("machine", &SpokenName::machine);
    t.optionalField("controls", &SpokenName::controls);
}

} // namespace dig
