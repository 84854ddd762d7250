#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace dig {

/// A corner of an interface quad, as the interface program reads it.
struct UiVertex {
    glm::vec2 position{0.0f};   ///< reference-layout pixels, origin top-left
    glm::vec2 uv{0.0f};
    std::uint8_t color[4] = {255, 255, 255, 255};
    glm::vec4 shape{0.0f};      ///< position from the quad's centre (px), half size (px)
    glm::vec4 style{0.0f};      ///< corner radius, border width, mode, edge smoothing
    glm::vec4 fill{0.0f};       ///< method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin, clockwise
    glm::vec2 rectUv{0.0f};     ///< 0..1 across the quad
};

/// How one quad is drawn.
struct UiQuad {
    enum Mode { Solid = 0, Picture = 1, Letter = 2 };
    glm::vec2 min{0.0f};        ///< canvas units, origin bottom-left
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; ///< u0, v0 (top), u1, v1 (bottom)
    Mode mode = Solid;
    float radius = 0.0f;        ///< corner radius, canvas units (shapes)
    float border = 0.0f;        ///< outline width, canvas units; 0 fills
    float smoothing = 0.0f;     ///< letters: distance-field edge width; shapes: extra softness (units)
    float edge = 0.0f;          ///< letters: distance-field value at the outline
    int fillMethod = 0;
    float fillAmount = 1.0f;
    float fillOrigin = 0.0f;
    bool clockwise = true;
    float rotation = 0.0f;      ///< radians about the centre, counter-clockwise
};

/// The interface of one frame as quads, drawn in order by one call.
class UiBatch {
public:
    /// Empties the batch for a new frame.
    void clear() {
        vertices_.clear();
        indices_.clear();
    }
    /// Adds a quad (nothing for an empty or fully see-through one).
    void add(const UiQuad& q);
    /// Four corners per quad, in drawing order.
    [[nodiscard]] const std::vector<UiVertex>& vertices() const { return vertices_; }
    /// Six indices per quad.
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
    /// The same quads, corner for corner.
    [[nodiscard]] bool sameAs(const UiBatch& other) const;
    /// Quads added.
    [[nodiscard]] size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace dig
