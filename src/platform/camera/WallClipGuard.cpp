#include "platform/camera/WallClipGuard.h"

#include <algorithm>

#include "platform/camera/CameraMath.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/PhysicsWorld.h"

namespace dig {

DIG_REGISTER_TYPE(WallClipGuard, t) {
    t.field("closestDistance", &WallClipGuard::closestDistance, {0, 1000});
    t.field("sphereRadius", &WallClipGuard::sphereRadius, {0, 100});
    t.field("returnSpeed", &WallClipGuard::returnSpeed, {0, 1000});
}

float WallClipGuard::allowedDistance(glm::vec3 pivot, glm::vec3 back, float wanted) {
    // The closest distance is a floor for the whole rig: a scene that raises it pulls the view out.
    wanted = std::max(wanted, closestDistance);
    float limit = wanted;
    if (auto* physics = runtime().findService<PhysicsWorld>()) {
        if (auto hit = physics->sphereCast(pivot, sphereRadius, back, wanted))
            limit = std::max(hit->distance, closestDistance);
    }
    const float dt = runtime().time().unscaledDeltaTime();
    if (current_ < 0.0f || limit < current_) current_ = limit; // walls push in at once
    else current_ += (limit - current_) * camera::approach(returnSpeed, dt);
    return current_;
}

} // namespace dig
