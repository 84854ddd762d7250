#pragma once
#include "platform/core/Component.h"

namespace dig {

/// The ears of the scene, usually on the camera. Sound is heard through the listener that is switched on.
class AudioListener : public Component {
public:
    void switchedOn() override;
    void switchedOff() override;
};

} // namespace dig
