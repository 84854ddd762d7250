#pragma once
#include <glm/glm.hpp>

#include "platform/core/fwd.h"

namespace dig {

/// A finger or the mouse on the screen, in reference-layout pixels (1280×720, origin top-left).
struct PointerEvent {
    int pointerId = 0;            ///< 0 for the mouse, 1.. for fingers
    glm::vec2 position{0.0f};     ///< where the pointer is now
    glm::vec2 pressPosition{0.0f};///< where it went down
    glm::vec2 delta{0.0f};        ///< movement since the last event
    GameObject* target = nullptr; ///< the object the event is delivered to
    GameObject* dragged = nullptr;///< for drops: the object being dragged
};

} // namespace dig
