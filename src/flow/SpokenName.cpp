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

void SpokenName::started() {
    const VehicleController* v = vehicle();
    hadControl_ = v && v->driverCanControl;
}

void SpokenName::frame() {
    const VehicleController* v = vehicle();
    if (!v) {
        if (!reported_) reportUnset(*this, "machine");
        reported_ = true;
        return;
    }
    const bool control = v->driverCanControl;
    if (control && !hadControl_) runtime().service<Speech>().say(*this, voice_, spokenName);
    hadControl_ = control;
}

DIG_REGISTER_TYPE(SpokenName, t) {
    t.field("spokenName", &SpokenName::spokenName);
    t.optionalField("machine", &SpokenName::machine);
}

} // namespace dig
