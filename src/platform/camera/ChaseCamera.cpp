/*
 * Keeps a camera behind and above a target by deriving one resting pose from the target's
 * transform. Starting or snapping jumps straight to that pose, while each late frame closes only
 * part of the gap. Without a target no pose exists and the camera's transform is left untouched.
 */
#include "platform/camera/ChaseCamera.h"

#include "platform/camera/CameraMath.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(ChaseCamera, t) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance, {0.1, 1000});
    t.field("height", &ChaseCamera::height, {-1000, 1000});
    t.field("lookHeight", &ChaseCamera::lookHeight, {-1000, 1000});
    t.field("followSpeed", &ChaseCamera::followSpeed, {0, 1000});
    t.field("turnSpeed", &ChaseCamera::turnSpeed, {0, 1000});
}

bool ChaseCamera::desired(glm::vec3& position, glm::vec3& lookAt) const {
    const GameObject* t = target.get();
    if (!t) return false;
    const Transform& tt = t->transform();
    // Only the heading counts, so a target that pitches on a slope does not raise or lower the
    // camera. Facing +Z at the origin, the defaults put the eye at (0, 4, -9).
    const glm::vec3 behind = -camera::flat(tt.forward());
    lookAt = tt.position() + glm::vec3(0, lookHeight, 0);
    position = tt.position() + behind * distance + glm::vec3(0, height, 0);
    return true;
}

void ChaseCamera::started() { snap(); }

void ChaseCamera::snap() {
    glm::vec3 p, look;
    if (!desired(p, look)) return;
    camera::place(transform(), p, look);
}

void ChaseCamera::lateFrame() {
    glm::vec3 p, look;
    if (!desired(p, look)) return;
    camera::glide(transform(), p, look, followSpeed, turnSpeed, runtime().time().deltaTime());
}

} // namespace dig
