#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// A camera that orbits a follow target: a finger (or the mouse) dragged over empty screen, where no
/// control takes it, turns the view round the target and tilts it; the rig glides after the target as it
/// moves, and to a new target when one is set. Put it on the camera's object. A WallClipGuard on the same
/// object pulls the camera in front of walls.
class FreeLookRig : public Component {
public:
    Ref<GameObject> followTarget;
    float distance = 14.0f;         ///< metres from the point looked at
    float lookHeight = 1.5f;        ///< metres above the target's origin
    float yaw = 0.0f;               ///< degrees round the vertical, 0 looks along +Z
    float pitch = 28.0f;            ///< degrees down from the horizontal
    float minPitch = 5.0f;
    float maxPitch = 75.0f;
    float degreesPerUnit = 0.3f;    ///< turn per canvas unit of drag
    float followSpeed = 4.0f;       ///< per second

    void switchedOn() override;
    void switchedOff() override;
    void started() override;
    void lateFrame() override;

    /// Follows another object (nullptr: keep looking where it is).
    void setFollowTarget(GameObject* target) { followTarget = target; }
    /// Turns the view as a drag of `delta` canvas units would.
    void orbit(glm::vec2 delta);
    /// Where the camera looks now.
    [[nodiscard]] glm::vec3 pivot() const { return pivot_; }

    /// Listeners after the interface get the pointers it leaves.
    static constexpr int kPointerPriority = 10;

private:
    bool pointer(int phase, int id, glm::vec2 at);
    void place();

    glm::vec3 pivot_{0.0f};
    int dragPointer_ = -1;
    glm::vec2 lastDrag_{0.0f};
    bool hasPivot_ = false;
    int listener_ = 0;
};

} // namespace dig
