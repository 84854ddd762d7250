#pragma once
#include "platform/core/Component.h"

namespace dig {

/// On a body of water that rises a little with every particle collision reported to it.
class DigWater : public Component {
public:
    float objScale = 0.0f; ///< the object's own local y-scale, refreshed every frame

    void frame() override;
    void particleHit(const ParticleHit& hit) override;
};

} // namespace dig
