/*
 * Makes switching an object on or off available as two methods registered by name, both passing
 * through one helper that holds the null check.
 */
#include "flow/ObjectSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
// A null target is logged and skipped; `owner` serves only to reach the log.
void setActive(Component& owner, GameObject* target, bool on) {
    if (!target) {
        owner.runtime().log().write("ObjectSwitch: no object to switch");
        return;
    }
    target->setActive(on);
}
} // namespace

void ObjectSwitch::SwitchOn(GameObject* target) {
    setActive(*this, target, true);
}

void ObjectSwitch::SwitchOff(GameObject* target) {
    setActive(*this, target, false);
}

DIG_REGISTER_TYPE(ObjectSwitch, t) {
    t.method("SwitchOn", &ObjectSwitch::SwitchOn);
    t.method("SwitchOff", &ObjectSwitch::SwitchOff);
}

} // namespace dig
