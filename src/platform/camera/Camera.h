#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/fwd.h"

namespace dig {

/// A ray in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; ///< unit length
};

/// Looks along its object's forward (+Z) with its up (+Y). The switched-on camera with the highest
/// `depth` draws the scene (the first made wins a tie).
class Camera : public Component {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClip = 0.3f;     ///< metres
    float farClip = 600.0f;    ///< metres
    int depth = 0;

    void switchedOn() override;
    void switchedOff() override;

    /// World to view space (looking down -Z as GL expects, the camera's +X to the right of the screen).
    [[nodiscard]] glm::mat4 viewMatrix() const;
    /// View to clip space for a width / height ratio.
    [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;
    /// The ray through a point of the screen given as 0..1 from the top-left corner.
    [[nodiscard]] Ray viewportPointToRay(glm::vec2 viewport, float aspect) const;
    /// Where a world point lands on screen, 0..1 from the top-left; z is the distance in front (negative
    /// behind the camera).
    [[nodiscard]] glm::vec3 worldToViewportPoint(glm::vec3 world, float aspect) const;

    /// The camera that draws now, or nullptr.
    [[nodiscard]] static Camera* main(Runtime& runtime);
};

} // namespace dig
