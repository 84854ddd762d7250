#pragma once
#include <glm/glm.hpp>

namespace dig {

/// One live particle. Position and velocity are in the emitter's space (world or local, see ParticleSystem).
struct Particle {
    glm::vec3 position{0.0f}; ///< metres
    glm::vec3 velocity{0.0f}; ///< m/s
    float age = 0.0f;         ///< seconds since birth
    float lifetime = 1.0f;    ///< seconds it lives
    [[nodiscard]] float lifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

} // namespace dig
