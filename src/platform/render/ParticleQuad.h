#pragma once
#include <glm/glm.hpp>

namespace dig {

/// One particle to draw: a camera-facing square.
struct ParticleQuad {
    glm::vec3 position{0.0f}; ///< world centre
    float size = 1.0f;        ///< side length, metres
    glm::vec4 color{1.0f};
};

} // namespace dig
