/*
 * Holds a camera at an offset from an anchor, measured either in the anchor's heading or in world
 * axes. One helper works out the wanted eye and look point; starting and snapping apply them at
 * once, and late frames glide towards them. With no anchor the camera stays put.
 */
#include "platform/camera/FollowCamera.h"

#include "platform/camera/CameraMath.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(FollowCamera, t) {
    t.field("anchor", &FollowCamera::anchor);
    t.field("offset", &FollowCamera::offset, {-10000, 10000});
    t.field("lookOffset", &FollowCamera::lookOffset, {-10000, 10000});
    t.field("turnWithAnchor", &FollowCamera::turnWithAnchor);
    t.field("followSpeed", &FollowCamera::followSpeed, {0, 1000});
    t.field("turnSpeed", &FollowCamera::turnSpeed, {0, 1000});
}

bool FollowCamera::desired(glm::vec3& position, glm::vec3& lookAt) const {
    const GameObject* a = anchor.get();
    if (!a) return false;
    const Transform& t = a->transform();
    glm::vec3 forward(0, 0, 1);
    if (turnWithAnchor) forward = camera::flat(t.forward());
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    // Y stays world up, so the anchor's tilt never reaches the offset. For an anchor facing +X,
    // the default offset (0, 6, -11) becomes (-11, 6, 0).
    auto frame = [&](glm::vec3 v) { return right * v.x + glm::vec3(0, v.y, 0) + forward * v.z; };
    position = t.position() + frame(offset);
    lookAt = t.position() + frame(lookOffset);
    return true;
}

void FollowCamera::started() { snap(); }

void FollowCamera::snap() {
    glm::vec3 p, look;
    if (!desired(p, look)) return;
    camera::place(transform(), p, look);
}

void FollowCamera::lateFrame() {
    glm::vec3 p, look;
    if (!desired(p, look)) return;
    camera::glide(transform(), p, look, followSpeed, turnSpeed, runtime().time().deltaTime());
}

} // namespace dig
