#pragma once
#include "platform/physics/VehicleController.h"

namespace dig {

/// A tracked machine (excavator, bulldozer) on the same interface: every wheel drives, the steering axis
/// drives the two sides apart (skid steering), and the machine can turn on the spot.
class TrackedVehicleController : public VehicleController {
public:
    float turnRate = 45.0f; ///< degrees per second of turning at full steering

protected:
    void drive(float throttle, float steering, float brake) override;
};

} // namespace dig
