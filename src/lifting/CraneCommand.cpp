/*
 * Steps lengths between limits and writes lengths and world poses into crane transforms.
 */
#include "lifting/CraneCommand.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace dig::cranes {

bool stepRope(int command, float& length, float step, float shortest, float longest) {
    if (command == 1) {
        // The last step can pass the limit by less than one step: with shortest 0.1 and step 0.01,
        // 0.105 ends at 0.095.
        if (length <= shortest) return false;
        length -= step;
        return true;
    }
    if (command == -1) {
        if (length >= longest) return false;
        length += step;
        return true;
    }
    return false;
}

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
