/*
 * Moves the object straight through its transform, one step per frame. Each frame finds the
 * current point, steps towards it, blends the rotation and then moves the index on when the point
 * was close enough. If the path, the index or the point is unusable, the frame ends with a report
 * and the object stays where it is.
 */
#include "hauling/FollowWayPoints.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "hauling/WayPoints.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 gap = to - from;
    const float length = glm::length(gap);
    // Landing exactly on the target prevents overshooting: a gap of 0.3 with a step of 0.5 ends on
    // it, while a gap of 2 moves 0.5 along. The second test keeps the division below away from
    // zero. A negative step, from a negative speed, moves away from the target.
    if (length <= maxStep || length < 1e-6f) return to;
    return from + gap / length * maxStep;
}
} // namespace

void FollowWayPoints::started() {
    last_position = transform().position();
}

void FollowWayPoints::frame() {
    WayPoints* path = report_.get(*this, pathToFollow, "pathToFollow");
    if (!path) return;
    const auto& points = path->paht_objs;
    // This also catches an empty path, where index 0 is already out of range.
    if (currentWayPointID < 0 || currentWayPointID >= static_cast<int>(points.size())) {
        report_.say(*this, "FollowWayPoints: " + object().path() + " has no way point " +
                               std::to_string(currentWayPointID));
        return;
    }
    GameObject* point = points[static_cast<size_t>(currentWayPointID)].get();
    if (!point) {
        report_.missing(*this, "paht_objs[" + std::to_string(currentWayPointID) + "]");
        return;
    }
    const float dt = runtime().time().deltaTime();
    const glm::vec3 target = point->transform().position();
    Transform& me = transform();
    const float distance = glm::distance(me.position(), target);
    const glm::vec3 moved = moveTowards(me.position(), target, speed * dt);
    // Taken from the new position, so it is zero when the step landed on the point; normalising
    // that would give an invalid rotation.
    const glm::vec3 heading = target - moved;
    // Standing on the point there is no heading to turn to: keep the rotation.
    const glm::quat facing = glm::dot(heading, heading) > 1e-12f
                                 ? glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0))
                                 : me.rotation();
    // At a rotationSpeed of 5, a frame of 0.02 s makes 0.1 of the remaining turn, and one of 0.2 s
    // or longer makes all of it. The clamp stops long frames from turning too far.
    me.setPositionAndRotation(moved,
                              glm::slerp(me.rotation(), facing, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
    if (distance <= reachDistance) ++currentWayPointID;
    // With four points the index goes from 3 to 4 and back to 0, which closes the loop.
    if (currentWayPointID >= static_cast<int>(points.size())) currentWayPointID = 0;
}

DIG_REGISTER_TYPE(FollowWayPoints, t) {
    t.field("pathToFollow", &FollowWayPoints::pathToFollow);
    t.field("currentWayPointID", &FollowWayPoints::currentWayPointID);
    t.field("speed", &FollowWayPoints::speed, {-1000, 1000});
    t.field("rotationSpeed", &FollowWayPoints::rotationSpeed, {-10000, 10000});
}

} // namespace dig
