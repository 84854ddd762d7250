#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Plays the AudioSource on its object (the beeper's loop) while the vehicle it sits on (the nearest
/// VehicleController on the object or above it) rolls backwards under its driver, and stops it otherwise.
class ReverseBeeper : public Component {
public:
    float minSpeed = 1.0f; ///< km/h backwards from which it beeps

    void frame() override;

    /// True while the machine backs up.
    [[nodiscard]] bool reversing() const { return reversing_; }

private:
    bool reversing_ = false;
    bool reported_ = false;
};

} // namespace dig
