#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// The sun: light travels along its object's forward (+Z). The first switched-on one lights the scene.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f}; ///< warm daylight
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  ///< 0 no darkening .. 1 black shadows
    float shadowSoftness = 1.5f;   ///< blur radius in shadow-map texels
    float shadowDistance = 60.0f;  ///< metres from the camera that get shadows
    /// The shadow map is drawn again every this many frames while the sun's view stays put (a slow
    /// backdrop's shadows need not follow every frame; a software renderer saves the pass in between).
    int shadowEveryFrames = 1;
    /// Texels per side of the shadow map (a small scene near the camera is sharp enough with fewer).
    int shadowMapSize = 2048;

    void switchedOn() override;
    void switchedOff() override;
    /// Unit vector the light travels along.
    [[nodiscard]] glm::vec3 direction() const;
};

} // namespace dig
