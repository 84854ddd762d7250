#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// Builds a well piece by piece. When the well structure (tagged "Well", one child per piece) enters the
/// builder's trigger, the builder sends copies of `placingPiece` flying from itself to each child's place, one
/// at a time, shrinking a little with every piece; the finished well completes the level. Levels 6 and 7 stop
/// early, after 176 and 159 pieces; levels 5 and 6 turn the camera to a level view while it builds. Each piece
/// sounds on the builder's own audio source as it lands.
class WellConstruction : public Component {
public:
    Ref<GameObject> placingPiece;       ///< template copied for every piece; hidden when the building ends
    Ref<GameObject> level5NewCamTarget; ///< camera follow target while building in level 5
    Ref<GameObject> level6NewCamTarget; ///< camera follow target while building in level 6
    bool isAllow = false;               ///< the builder may start a construction
    float timeSpeed = 0.5f;             ///< seconds of one piece's flight and of the builder's shrink step

    void triggerEntered(Collider& other) override;

private:
    void start(GameObject& well);
    void turnCamera();
    void ConstructionMagic(int n);
    void pieceLanded();
    void finish();
    Routine WaitForComplete();

    int total = 0;
    int current = 0;
    Ref<GameObject> temp;
    glm::vec3 currentPos{0.0f};
    glm::vec3 currentScale{1.0f};
    glm::vec3 orgScale{1.0f};
    glm::quat currentRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool building = false; // a chain of pieces is running
    ReportOnce report_;
};

} // namespace dig
