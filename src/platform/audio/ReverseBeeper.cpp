/*
 * Measures each frame how fast the vehicle's body moves along its own forward axis, and starts or
 * stops the beeper's source from that.
 */
#include "platform/audio/ReverseBeeper.h"

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"

namespace dig {

namespace {
constexpr float kKmhPerMs = 3.6f;
} // namespace

void ReverseBeeper::frame() {
    auto* source = object().getComponent<AudioSource>();
    auto* vehicle = object().getComponentInParent<VehicleController>();
    auto* body = vehicle ? vehicle->object().getComponent<RigidBody>() : nullptr;
    if (!source || !body) {
        if (!reported_) runtime().log().write("ReverseBeeper: " + object().name() + " has no audio source or vehicle");
        reported_ = true;
        return;
    }
    // Sideways sliding adds nothing to the dot product. Rolling back at 0.5 m/s gives -1.8 km/h,
    // which passes the default limit of 1; 0.2 m/s gives -0.72 and stays quiet.
    const float along = glm::dot(body->velocity(), vehicle->transform().forward()) * kKmhPerMs;
    const bool backwards = vehicle->driverCanControl && along < -minSpeed;
    if (backwards && !source->isPlaying()) source->play();
    // Stopping only on the change leaves alone a source that something else plays while the
    // machine is not reversing.
    if (!backwards && reversing_) source->stop();
    reversing_ = backwards;
}

DIG_REGISTER_TYPE(ReverseBeeper, t) { t.field("minSpeed", &ReverseBeeper::minSpeed); }

} // namespace dig
