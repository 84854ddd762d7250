/*
 * Walks a character towards a target in physics steps until it first comes close, then leaves it
 * idle. started() finds the mover and plays the idle clip; physicsStep() measures the distance and
 * takes the walking branch, the idle branch or neither. isNear is set on arrival and not cleared
 * in these methods, so walking does not resume when the target moves off. moveDirection is kept
 * between steps, which lets falling speed build up in the air.
 */
#include "dressing/PlayerFollower.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "flow/SceneRefs.h"
#include "platform/anim/Animation.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/CharacterMover.h"

namespace dig {

namespace {
constexpr float kStopFollowingWithin = 3.0f;
constexpr float kNearRange = 5.0f;
constexpr float kTurnRate = 10.0f;   // interpolation factor per second
constexpr float kWalkFactor = 10.0f; // times maxForwardSpeed
} // namespace

void PlayerFollower::started() {
    controller = getComponent<CharacterMover>();
    if (!controller) runtime().log().write("PlayerFollower: no CharacterMover on " + object().path());
    if (auto* animation = getComponent<Animation>()) {
        animation->clip = Idle;
        animation->play(Idle, true);
    } else {
        runtime().log().write("PlayerFollower: no Animation on " + object().path());
    }
}

void PlayerFollower::playOnce(const std::string& clip) {
    if (auto* animation = getComponent<Animation>()) animation->play(clip, false);
}

void PlayerFollower::physicsStep() {
    GameObject* target = targetPlayer.get();
    if (!target) return reportUnset(*this, "targetPlayer");
    Log& log = runtime().log();
    const float dt = runtime().time().deltaTime();
    Transform& me = transform();
    const glm::vec3 there = target->transform().position();
    const float d = glm::distance(me.position(), there);
    log.write(fmt::format("Distance: {}", d));
    // Walking is tested first, so the two ranges overlap. With followRange 20, a distance of 4
    // still walks, 3 turns idle and sets isNear; after that 4 stays idle and 8 does nothing.
    if (d <= static_cast<float>(followRange) && d > kStopFollowingWithin && !isNear) {
        const glm::vec3 flat{there.x - me.position().x, 0.0f, there.z - me.position().z};
        // Normalising a vector of almost no length would give an unusable direction, so the turn
        // is skipped when the target is straight above or below.
        if (glm::dot(flat, flat) > 1e-12f) {
            const glm::quat facing = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
            // A step of 0.02 s turns a fifth of the remaining way; from 0.1 s up the clamp stops
            // the turn at the target direction.
            me.setRotation(glm::slerp(me.rotation(), facing, std::clamp(kTurnRate * dt, 0.0f, 1.0f)));
        }
        log.write("InSide Outer IF");
        CharacterMover* mover = controller.get();
        if (!mover) return;
        if (mover->isGrounded()) {
            log.write("Inside Inner IF");
            // Replaces the whole vector, which also drops the fall speed gathered in the air.
            moveDirection = me.forward() * kWalkFactor * maxForwardSpeed;
        }
        moveDirection.y -= gravity * dt;
        mover->move(moveDirection * dt);
        playOnce(Walk);
    } else if (d <= kNearRange) {
        isNear = true;
        playOnce(Idle);
    }
}

DIG_REGISTER_TYPE(PlayerFollower, t) {
    t.field("maxForwardSpeed", &PlayerFollower::maxForwardSpeed, {-1000, 1000});
    t.field("gravity", &PlayerFollower::gravity, {-1000, 1000});
    t.field("Idle", &PlayerFollower::Idle);
    t.field("Walk", &PlayerFollower::Walk);
    t.field("targetPlayer", &PlayerFollower::targetPlayer);
    t.field("followRange", &PlayerFollower::followRange, {0, 100000});
}

} // namespace dig
