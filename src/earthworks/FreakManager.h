#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class CranController;
class MobileTowerCrane;

/// Feeds the two tower-type cranes from the touch controls: every frame six named axes become direction
/// values in the cranes' state fields. Only a full deflection counts (the value is truncated), so the
/// crane controls snap to exactly -1 or +1.
class FreakManager : public Component {
public:
    Ref<CranController> Crane;               ///< the tower crane
    Ref<MobileTowerCrane> mobilerTowerCrane; ///< the mobile tower crane

    void frame() override;

    /// Direction value of an axis reading (-1..1): truncated toward zero, so only exactly ±1 moves.
    [[nodiscard]] static int directionOf(float axisValue);
};

} // namespace dig
