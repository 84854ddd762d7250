#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// Sky gradient, ambient light and fog. The first switched-on one is used; without one, these defaults.
class Sky : public Component {
public:
    glm::vec3 topColor{0.33f, 0.62f, 0.95f};     ///< straight up
    glm::vec3 horizonColor{0.78f, 0.90f, 1.0f};  ///< at the horizon, also the fog colour
    glm::vec3 groundColor{0.55f, 0.52f, 0.45f};  ///< below the horizon, and ambient from below
    float ambient = 0.5f;                        ///< strength of the sky's light in shadowed parts
    bool fog = true;
    float fogStart = 60.0f;                      ///< metres
    float fogEnd = 260.0f;                       ///< metres

    void switchedOn() override;
    void switchedOff() override;
};

} // namespace dig
