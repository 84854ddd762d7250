#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// Where a user-interface element sits inside its parent rectangle. The anchors are fractions of the
/// parent rectangle (0..1); the anchored position is the pivot's offset from the anchor point, in canvas
/// units; the element's scale is its object's transform scale.
class RectTransform : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};

    /// Offset of the pivot from the anchor point, in canvas units.
    void setAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }
    /// Size beyond the anchors' span, in canvas units (the full size when both anchors coincide).
    void setSizeDelta(glm::vec2 s) { sizeDelta = s; }
};

} // namespace dig
