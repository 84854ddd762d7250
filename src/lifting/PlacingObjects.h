#pragma once
#include <vector>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// Sets a set of loads down one after another: each flies from where it is to its own target pose in
/// `animationSpeed` seconds. In levels 10, 12 and 13 finishing a set brings up the next set after a pause,
/// and in level 12 the crane moves to a new pose on the hand-over that makes `placing` 3. The audio source
/// on its own object plays each load being taken and landing.
class PlacingObjects : public Component {
public:
    std::vector<Ref<GameObject>> placingParents;          ///< the sets; one is shown at a time
    std::vector<Ref<GameObject>> placingObjects;          ///< the loads, in order
    std::vector<Ref<GameObject>> placingObjectsPositions; ///< each load's target pose, same order
    Ref<GameObject> placer;                               ///< switched on each time a set is finished
    float animationSpeed = 1.0f;                          ///< seconds per flight
    int count = 0;                                        ///< index of the next load
    int placing = 0;                                      ///< index of the current set
    Ref<GameObject> crane;                                ///< moved in level 12
    Ref<GameObject> cranePosition;                        ///< the pose it is moved to
    Ref<GameObject> cranParent;                           ///< its new parent

    /// Sets the load at `count` down, and through its completion every following load.
    void PlacingNow();

private:
    void landed();
    void playOnce(const char* clip);
    void setFinished();
    Routine WaitForAnother();

    ReportOnce report_;
};

} // namespace dig
