/*
 * Turns the speed and throttle of the vehicle into one smoothed load each frame and derives both
 * pitch and volume from it. The load persists between frames, so the sound glides instead of
 * jumping.
 */
#include "platform/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/VehicleController.h"

namespace dig {

namespace {
// Pressing the pedal revs the engine this far before the machine has picked up speed.
constexpr float kThrottleLoad = 0.6f;
} // namespace

void EngineSound::frame() {
    auto* source = object().getComponent<AudioSource>();
    auto* vehicle = object().getComponentInParent<VehicleController>();
    if (!source || !vehicle) {
        if (!reported_) runtime().log().write("EngineSound: " + object().name() + " has no audio source or vehicle");
        reported_ = true;
        return;
    }
    const bool driven = vehicle->driverCanControl;
    // The stronger of speed and pedal wins: at 3 of 15 km/h with a throttle input of 1, 0.6 beats
    // 0.2, so the pitch heads for 1.2 with the default fields.
    const float target =
        driven ? std::clamp(std::max(vehicle->currentSpeed() / std::max(topSpeed, 0.1f),
                                     std::abs(vehicle->throttleInput()) * kThrottleLoad),
                            0.0f, 1.0f)
               : 0.0f;
    // The exponential makes the easing equally quick at any frame rate; a negative response counts
    // as 0 and freezes the load.
    const float follow = 1.0f - std::exp(-std::max(response, 0.0f) * runtime().time().deltaTime());
    load_ += (target - load_) * follow;
    source->pitch = glm::mix(idlePitch, topPitch, load_);
    // Losing the driver switches the volume at once, while the pitch still eases down through the
    // load.
    source->volume = driven ? glm::mix(idleVolume, topVolume, load_) : parkedVolume;
}

DIG_REGISTER_TYPE(EngineSound, t) {
    t.field("idlePitch", &EngineSound::idlePitch);
    t.field("topPitch", &EngineSound::topPitch);
    t.field("topSpeed", &EngineSound::topSpeed);
    t.field("idleVolume", &EngineSound::idleVolume);
    t.field("topVolume", &EngineSound::topVolume);
    t.field("parkedVolume", &EngineSound::parkedVolume);
    t.field("response", &EngineSound::response);
}

} // namespace dig
