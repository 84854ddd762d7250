#pragma once
#include <glm/glm.hpp>

#include "platform/core/fwd.h"

namespace dig {

class RectTransform;

/// A rectangle in canvas units (origin bottom-left of the reference layout, y up).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] glm::vec2 centre() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    [[nodiscard]] bool overlaps(const UiRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

/// Where user-interface elements end up in the reference layout. An element's rectangle comes from its
/// parent's (the whole layout for an element with no RectTransform parent), its anchors, size and anchored
/// position; its object's scale (x, y) scales it about its pivot and scales everything under it.
namespace UiLayout {
/// Rectangle of the element in canvas units.
[[nodiscard]] UiRect rectOf(const RectTransform& element);
/// Rectangle of the element's parent, or of the whole layout.
[[nodiscard]] UiRect parentRectOf(const RectTransform& element);
/// Canvas point where the element's pivot sits.
[[nodiscard]] glm::vec2 pivotOf(const RectTransform& element);
/// The anchored position that puts the element's pivot on a canvas point (drag and drop).
[[nodiscard]] glm::vec2 anchoredPositionAt(const RectTransform& element, glm::vec2 canvasPoint);
/// Screen point (reference-layout pixels, origin top-left) to canvas units (origin bottom-left).
[[nodiscard]] glm::vec2 screenToCanvas(glm::vec2 screen);
/// Canvas units to a screen point.
[[nodiscard]] glm::vec2 canvasToScreen(glm::vec2 canvas);
} // namespace UiLayout

} // namespace dig
