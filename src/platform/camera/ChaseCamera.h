#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The vehicle chase camera: glides to a point behind and above the target vehicle and looks at it. The
/// target can be switched at a hand-over; the camera then flies smoothly to the new machine.
class ChaseCamera : public Component {
public:
    Ref<GameObject> target;    ///< the vehicle followed
    float distance = 9.0f;     ///< metres behind the target
    float height = 4.0f;       ///< metres above the target
    float lookHeight = 1.2f;   ///< metres above the target's origin that the camera looks at
    float followSpeed = 3.0f;  ///< how fast the position catches up, per second
    float turnSpeed = 6.0f;    ///< how fast the view turns, per second

    void started() override;
    void lateFrame() override;

    /// Follows another vehicle (nullptr: stay where it is).
    void setTarget(GameObject* vehicle) { target = vehicle; }
    /// Jumps to the resting place behind the target at once.
    void snap();

private:
    [[nodiscard]] bool desired(glm::vec3& position, glm::vec3& lookAt) const;
};

} // namespace dig
