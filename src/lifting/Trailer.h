#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The trailer truck bringing pillars: stops at its destination marker (tag "Destination") and in level 8
/// hands driving over to the mobile crane 1.5 s later, leaving the pillars where they sit on the parked
/// truck. Its own audio source chimes on arrival and thumps when the pillars are left.
class Trailer : public Component {
public:
    Ref<GameObject> mobileCrane;        ///< the crane vehicle that takes over
    Ref<GameObject> level8NewPosition;  ///< where the truck is parked at the hand-over
    Ref<GameObject> mobileCranControls; ///< the crane's on-screen panel
    Ref<GameObject> pillars;            ///< the load, left in the scene at the hand-over

    void triggerEntered(Collider& other) override;

    /// Starts the hand-over to the mobile crane.
    void SwitchToMobileCrane();

private:
    Routine handOverToCrane();
    void playOnce(const char* clip);
    ReportOnce report_;
};

} // namespace dig
