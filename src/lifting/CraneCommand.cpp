#include "lifting/CraneCommand.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace dig::cranes {

void setLength(Transform& part, float length) {
    glm::vec3 s = part.localScale();
    s.y = std::abs(length);
    part.setLocalScale(s);
}

void copyPose(Transform& object, const Transform& pose) {
    object.setPosition(pose.position());
    object.setRotation(pose.rotation());
}

} // namespace dig::cranes
