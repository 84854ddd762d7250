#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// Keeps a free-look camera in front of walls: when scenery stands between the point looked at and the
/// camera, the camera comes forward to it, but never nearer than `closestDistance`.
class WallClipGuard : public Component {
public:
    float closestDistance = 1.5f; ///< metres from the point looked at
    float sphereRadius = 0.3f;    ///< thickness of the test, metres
    float returnSpeed = 2.0f;     ///< how fast the camera goes back out once clear, per second

    /// The distance the camera may stand at, looking from `pivot` back along `back` for up to `wanted` m.
    [[nodiscard]] float allowedDistance(glm::vec3 pivot, glm::vec3 back, float wanted);

private:
    float current_ = -1.0f; // distance used last frame; below 0 before the first
};

} // namespace dig
