/*
 * Computes where elements lie on the canvas from their anchors, pivot, size and scale. frameOf
 * recurses up to the root frame and builds each element's frame from its parent's; the public
 * functions read a rectangle, an origin or a scale from the result. Nothing is cached, so every
 * call sees the current fields and walks the whole parent chain again.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dig {

namespace {

// An element's own frame: its rectangle in its own units (origin at its pivot), and how those units map
// to canvas units (canvas = origin + scale * local).
struct Frame {
    UiRect local;
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
};

const RectTransform* parentElement(const RectTransform& e) {
    // Objects without a RectTransform are passed over, so their own scale does not enter the
    // layout.
    for (const Transform* t = e.transform().parent(); t; t = t->parent())
        if (const auto* r = t->object().getComponent<RectTransform>()) return r;
    return nullptr;
}

Frame rootFrame() {
    Frame f;
    f.local.max = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return f;
}

Frame frameOf(const RectTransform& e) {
    const RectTransform* parent = parentElement(e);
    const Frame p = parent ? frameOf(*parent) : rootFrame();
    const glm::vec2 span = p.local.size();
    // Example in the root frame: anchors and pivot 0.5, sizeDelta 100 and no offset put both
    // anchors and the origin at (640, 360), with local corners at -50 and 50, so at scale 1 the
    // rectangle runs from (590, 310) to (690, 410).
    const glm::vec2 aMin = p.local.min + e.anchorMin * span;
    const glm::vec2 aMax = p.local.min + e.anchorMax * span;
    const glm::vec2 size = (aMax - aMin) + e.sizeDelta;
    const glm::vec2 pivotInParent = aMin + (aMax - aMin) * e.pivot + e.anchoredPosition;
    const glm::vec3 s = e.transform().localScale();
    Frame f;
    f.local.min = -e.pivot * size;
    f.local.max = (glm::vec2(1.0f) - e.pivot) * size;
    // The pivot lies in the parent's units, so only the parent's scale applies here; the element's
    // own scale acts around its pivot.
    f.origin = p.origin + p.scale * pivotInParent;
    f.scale = p.scale * glm::vec2(s.x, s.y);
    return f;
}

UiRect toCanvas(const Frame& f) {
    const glm::vec2 a = f.origin + f.scale * f.local.min;
    const glm::vec2 b = f.origin + f.scale * f.local.max;
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

} // namespace

namespace UiLayout {

UiRect rectOf(const RectTransform& element) { return toCanvas(frameOf(element)); }

UiRect parentRectOf(const RectTransform& element) {
    const RectTransform* parent = parentElement(element);
    return parent ? rectOf(*parent) : toCanvas(rootFrame());
}

glm::vec2 pivotOf(const RectTransform& element) { return frameOf(element).origin; }

glm::vec2 anchoredPositionAt(const RectTransform& element, glm::vec2 canvasPoint) {
    const RectTransform* parent = parentElement(element);
    const glm::vec2 scale = parent ? frameOf(*parent).scale : glm::vec2(1.0f);
    const glm::vec2 gap = canvasPoint - frameOf(element).origin;
    // The gap is in canvas units and anchoredPosition in the parent's: at parent scale 2, a gap of
    // 30 adds 15. An axis scaled to almost zero divides by 1 instead.
    const glm::vec2 safe{std::abs(scale.x) > 1e-6f ? scale.x : 1.0f, std::abs(scale.y) > 1e-6f ? scale.y : 1.0f};
    return element.anchoredPosition + gap / safe;
}

// Flips y between a top-left and a bottom-left origin: screen y 0 becomes canvas y 720.
glm::vec2 screenToCanvas(glm::vec2 screen) { return {screen.x, Canvas::kReferenceHeight - screen.y}; }
glm::vec2 canvasToScreen(glm::vec2 canvas) { return {canvas.x, Canvas::kReferenceHeight - canvas.y}; }

} // namespace UiLayout

} // namespace dig
