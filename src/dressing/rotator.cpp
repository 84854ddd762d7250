/*
 * Scales the turn by the frame time, so the speed does not depend on the frame rate; 0.02 s gives
 * 0.3, 0.6 and 0.9 degrees.
 */
#include "dressing/rotator.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
const glm::vec3 kDegreesPerSecond{15.0f, 30.0f, 45.0f};
}

void rotator::frame() {
    transform().rotate(kDegreesPerSecond * runtime().time().deltaTime(), Space::Self);
}

DIG_REGISTER_TYPE(rotator, t) {
    (void)t;
}

} // namespace dig
