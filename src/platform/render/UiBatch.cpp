/*
 * Expands interface quads into vertices and indices that one draw call can consume. add() turns a
 * UiQuad into four corners that carry all its shape data, so quads with different looks need no
 * state change between them. Order of calls is drawing order. sameAs() compares two batches byte
 * for byte.
 */
#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/Canvas.h"

namespace dig {

void UiBatch::add(const UiQuad& q) {
    const glm::vec2 half = (q.max - q.min) * 0.5f;
    // Also drops quads whose max lies below their min.
    if (half.x <= 0.0f || half.y <= 0.0f || q.color.a <= 0.0f) return;
    const glm::vec2 centre = (q.min + q.max) * 0.5f;
    // Corners in canvas units: bottom-left, bottom-right, top-right, top-left.
    const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    // uv.y is the top of the picture, so the two bottom corners take uv.w.
    const glm::vec2 uvs[4] = {{q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}, {q.uv.x, q.uv.y}};
    const glm::vec2 rectUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float c = std::cos(q.rotation), s = std::sin(q.rotation);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        UiVertex v;
        const glm::vec2 r(c * local[i].x - s * local[i].y, s * local[i].x + c * local[i].y);
        const glm::vec2 canvas = centre + r;
        // Rotation happens first, while y still points up; then y is flipped to the top-left
        // origin.
        v.position = {canvas.x, Canvas::kReferenceHeight - canvas.y};
        v.uv = uvs[i];
        for (int k = 0; k < 4; ++k)
            v.color[k] = static_cast<std::uint8_t>(std::lround(std::clamp(q.color[k], 0.0f, 1.0f) * 255.0f));
        // The unrotated corner is stored, so the shape is described in the quad's own frame
        // whatever its rotation.
        v.shape = {local[i].x, local[i].y, half.x, half.y};
        // Letters use the radius slot for their outline value. Other shapes cap the radius at half
        // the short side: 28 on a 100×20 quad becomes 10.
        v.style = {q.mode == UiQuad::Letter ? q.edge : std::min(q.radius, std::min(half.x, half.y)), q.border,
                   static_cast<float>(q.mode), q.smoothing};
        v.fill = {static_cast<float>(q.fillMethod), q.fillAmount, q.fillOrigin, q.clockwise ? 1.0f : 0.0f};
        v.rectUv = rectUvs[i];
        vertices_.push_back(v);
    }
    // Two triangles share the diagonal from bottom-left to top-right; the second quad, with base
    // 4, adds 4, 5, 6, 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

bool UiBatch::sameAs(const UiBatch& other) const {
    // Corners are plain values written field by field, so equal bytes mean an equal picture.
    static_assert(sizeof(UiVertex) == 19 * sizeof(float), "UiVertex has no padding");
    // Sizes are compared first so memcmp stays inside both arrays, and it is skipped when empty
    // because data() may then be null.
    return vertices_.size() == other.vertices_.size() && indices_ == other.indices_ &&
           (vertices_.empty() ||
            std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(UiVertex)) == 0);
}

} // namespace dig
