#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// Moves a walking character as an upright capsule that is not simulated: `move` sweeps the capsule along
/// the offset against solid colliders (triggers and the character's own colliders are ignored), stops just
/// short of what it meets and slides along it. It pushes nothing and falls only as the caller moves it down.
class CharacterMover : public Component {
public:
    float radius = 0.35f;               ///< metres
    float height = 1.6f;                ///< metres, round ends included (at least 2 × radius)
    glm::vec3 center{0.0f, 0.8f, 0.0f}; ///< capsule centre from the object's origin, metres
    float skinWidth = 0.02f;            ///< gap kept to surfaces, metres
    float maxSlope = 45.0f;             ///< degrees; a surface no steeper than this is ground

    /// Moves by `offset` metres (world), sliding along surfaces; updates isGrounded().
    void move(glm::vec3 offset);
    /// True when the last move ended standing on ground (met it going down, or it lies within the skin).
    [[nodiscard]] bool isGrounded() const { return grounded_; }
    /// Speed of the last move, metres per second of game time.
    [[nodiscard]] glm::vec3 velocity() const { return velocity_; }

private:
    struct Hit {
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
    };
    [[nodiscard]] bool sweep(glm::vec3 from, glm::vec3 to, Hit& hit);
    [[nodiscard]] bool isGround(glm::vec3 normal) const;

    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
};

} // namespace dig
