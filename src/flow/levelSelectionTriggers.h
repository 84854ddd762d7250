#pragma once
#include "platform/core/Component.h"

namespace dig {

/// One of the three zones along the sliding row of level buttons ("leftTrigger", "centerTrigger",
/// "rightTrigger"). A button entering the centre becomes full size and pressable; one entering a side zone
/// shrinks, shows its second child and cannot be pressed.
class levelSelectionTriggers : public Component {
public:
    void zoneEntered(GameObject& other) override;
};

} // namespace dig
