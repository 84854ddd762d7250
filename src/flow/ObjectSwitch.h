#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Lets a level's event lists show and hide objects: a zone reached or a button pressed switches the next
/// step's controls and cues on and the finished step's off.
class ObjectSwitch : public Component {
public:
    void SwitchOn(GameObject* target);
    void SwitchOff(GameObject* target);
};

} // namespace dig
