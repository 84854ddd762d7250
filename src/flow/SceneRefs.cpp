/*
 * Gives the scene components one way to deal with references that are unset or out of range: write
 * a log line naming the component type and the field, then carry on without the object.
 */
#include "flow/SceneRefs.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeInfo.h"

namespace dig {

// An unset `gm` in MissionAI, for example, logs "MissionAI: gm is not set".
void reportUnset(const Component& owner, std::string_view field) {
    owner.runtime().log().write(owner.typeInfo().name + ": " + std::string(field) + " is not set");
}

void reportMissingElement(const Component& owner, std::string_view field, long long index) {
    owner.runtime().log().write(owner.typeInfo().name + ": " + std::string(field) + " has no element " +
                                std::to_string(index));
}

void switchObject(const Component& owner, const Ref<GameObject>& target, bool on, std::string_view field) {
    if (GameObject* o = target.get()) o->setActive(on);
    else reportUnset(owner, field);
}

GameObject* elementOf(const Component& owner, const std::vector<Ref<GameObject>>& list, long long index,
                      std::string_view field) {
    // The index is signed so that a negative one is caught here; cast to size_t first, -1 would
    // become a huge number.
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        reportMissingElement(owner, field, index);
        return nullptr;
    }
    GameObject* o = list[static_cast<size_t>(index)].get();
    // Null is returned for an unset element as well, but the log tells the cases apart: "[1] is
    // not set" after the field name, against "has no element 2".
    if (!o) reportUnset(owner, std::string(field) + "[" + std::to_string(index) + "]");
    return o;
}

} // namespace dig
