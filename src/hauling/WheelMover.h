#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Spins a wheel about its own axes by a fixed angle every frame (so its speed follows the frame rate).
class WheelMover : public Component {
public:
    float turnSpeed = 10.0f; ///< degrees per frame
    bool X = false;          ///< turn about the local x axis
    bool Y = false;          ///< turn about the local y axis
    bool Z = false;          ///< turn about the local z axis
    float direction = 1.0f;  ///< sign or factor of the turn

    void frame() override;
};

} // namespace dig
