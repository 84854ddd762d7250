#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Keeps the AudioSource on its object sounding like the engine of the vehicle it sits on (the nearest
/// VehicleController on the object or above it): pitch and volume rise with the speed and the throttle; a
/// machine that nobody drives falls to `parkedVolume`.
class EngineSound : public Component {
public:
    float idlePitch = 0.75f;    ///< pitch factor standing still
    float topPitch = 1.5f;      ///< pitch factor at `topSpeed`
    float topSpeed = 15.0f;     ///< km/h at which the engine sounds its highest
    float idleVolume = 0.3f;    ///< 0..1 standing still while driven
    float topVolume = 0.7f;     ///< 0..1 at `topSpeed`
    float parkedVolume = 0.0f;  ///< 0..1 while the driver may not control the machine
    float response = 3.0f;      ///< how quickly the sound follows the machine, per second

    void frame() override;

    /// How hard the engine works now, 0 (idle) .. 1 (flat out), smoothed.
    [[nodiscard]] float load() const { return load_; }

private:
    float load_ = 0.0f;
    bool reported_ = false;
};

} // namespace dig
