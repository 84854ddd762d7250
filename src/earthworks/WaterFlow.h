#pragma once
#include "platform/core/Component.h"

namespace dig {

/// On a water surface: scrolls its texture every frame, and anything tagged "Over" that falls into its trigger
/// ends the run as lost.
class WaterFlow : public Component {
public:
    float m_SpeedU = 0.1f;  ///< texture widths per second along u
    float m_SpeedV = -0.1f; ///< texture widths per second along v

    void frame() override;
    void triggerEntered(Collider& other) override;
};

} // namespace dig
