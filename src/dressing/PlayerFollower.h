#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class CharacterMover;

/// A walking companion: within `followRange` and farther than 3 it turns towards `targetPlayer` and walks
/// on the ground (falling with `gravity`); once it has come within 5 it stops for good and idles.
class PlayerFollower : public Component {
public:
    float maxForwardSpeed = 6.0f; ///< speed factor (the walk is forward × 10 × this)
    float gravity = 20.0f;        ///< downward acceleration, units per second²
    std::string Idle;             ///< standing clip of the object's Animation
    std::string Walk;             ///< walking clip of the object's Animation
    Ref<GameObject> targetPlayer; ///< whom to follow
    int followRange = 20;         ///< follows only within this distance

    void started() override;
    void physicsStep() override;

    [[nodiscard]] bool near() const { return isNear; }

private:
    void playOnce(const std::string& clip);

    Ref<CharacterMover> controller;
    glm::vec3 moveDirection{0.0f};
    bool isNear = false;
};

} // namespace dig
