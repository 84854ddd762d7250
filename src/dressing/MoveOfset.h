#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class MeshRenderer;

/// Scrolls the texture of its object's renderer along u at `scrollSpeed` texture widths per second of game
/// time.
class MoveOfset : public Component {
public:
    float scrollSpeed = 0.5f;
    Ref<MeshRenderer> rend; ///< replaced by the object's own renderer when it starts

    void started() override;
    void frame() override;
};

} // namespace dig
