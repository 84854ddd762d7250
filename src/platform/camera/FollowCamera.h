#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// A camera that keeps a fixed offset from an anchor object (behind and above it, turning with it when
/// `turnWithAnchor`) and looks at it. Setting another anchor makes it glide there.
class FollowCamera : public Component {
public:
    Ref<GameObject> anchor;
    glm::vec3 offset{0.0f, 6.0f, -11.0f}; ///< metres in the anchor's frame (x right, y up, z forward)
    glm::vec3 lookOffset{0.0f, 1.5f, 0.0f}; ///< point looked at, metres from the anchor, same frame
    bool turnWithAnchor = true;           ///< the offset follows the anchor's heading
    float followSpeed = 2.5f;             ///< per second
    float turnSpeed = 5.0f;               ///< per second

    void started() override;
    void lateFrame() override;

    /// Follows another object (nullptr: stay where it is).
    void setAnchor(GameObject* a) { anchor = a; }
    /// Jumps to the resting place at the anchor at once.
    void snap();

private:
    [[nodiscard]] bool desired(glm::vec3& position, glm::vec3& lookAt) const;
};

} // namespace dig
