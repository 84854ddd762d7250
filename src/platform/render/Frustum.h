#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace dig {

/// The six planes of a view volume, for throwing away what cannot be seen.
class Frustum {
public:
    Frustum() = default;
    /// From a projection × view matrix (GL clip space).
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (so it may report a few boxes near corners).
    [[nodiscard]] bool intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_{}; // xyz normal pointing inside, w distance
};

} // namespace dig
