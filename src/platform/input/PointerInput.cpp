#include "platform/input/PointerInput.h"

namespace dig {

void PointerInput::report(Phase phase, int pointerId, glm::vec2 position) {
    if (phase == Phase::Up)
        active_.erase(pointerId);
    else
        active_[pointerId] = position;
    if (handler_) handler_(phase, pointerId, position);
}

} // namespace dig
