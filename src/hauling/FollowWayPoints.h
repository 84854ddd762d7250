#pragma once
#include <glm/glm.hpp>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class WayPoints;

/// Moves its object along a closed path without physics: towards the current point at `speed`, turning
/// smoothly to face where it goes; a point counts as reached on the distance measured before the move.
class FollowWayPoints : public Component {
public:
    Ref<WayPoints> pathToFollow; ///< the path
    int currentWayPointID = 0;   ///< index of the point being approached
    float speed = 0.0f;          ///< units per second
    float rotationSpeed = 5.0f;  ///< turning rate, interpolation factor per second

    void started() override;
    void frame() override;

private:
    float reachDistance = 1.0f; // a point within this distance is reached
    glm::vec3 last_position{0.0f};
    glm::vec3 current_position{0.0f};
    ReportOnce report_;
};

} // namespace dig
