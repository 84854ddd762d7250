#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dig {

/// A placeholder behaviour for the start scene: writes "tick N" to the log every `interval` seconds of game
/// time while its object is on. Headless smoke runs compare its lines from run to run.
class SampleTicker : public Component {
public:
    float interval = 1.0f; ///< seconds of game time between lines
    int count = 0;         ///< lines written so far

    void switchedOn() override;
    /// Starts counting again from 1.
    void resetCount();

private:
    Routine ticking();
};

} // namespace dig
