#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;
class GameManager;

/// The mobile tower crane: slews its body, raises and lowers its boom, pushes out and pulls in two
/// telescopic sections and works its rope, one fixed step per physics step, from the four direction
/// values the touch mapping (FreakManager) writes every frame. Touching "Destroyer" loses the level.
class MobileTowerCrane : public Component {
public:
    Ref<GameObject> body;                 ///< slewing body, turns about local y
    Ref<GameObject> lBow;                 ///< boom, turns about local z
    float minBody = 0.0f, maxBody = 0.0f; ///< slewing limits, signed degrees
    float minLBow = 0.0f, maxLBow = 0.0f; ///< boom limits, signed degrees
    int StateBody = 0;                    ///< slewing direction ("MobilerCranRH")
    int StateLBow = 0;                    ///< boom direction ("MobilerCraneRV")
    int StateExtexShrink = 0;             ///< telescoping: -1 out, +1 in ("MobilerCraneLH")
    int DownUpStat = 0;                   ///< rope: +1 shorter, -1 longer ("MobilerCraneLV")
    Ref<AudioSource> audioSource;         ///< working sound
    Ref<GameObject> operatingControls;    ///< the crane's on-screen panel
    Ref<GameObject> extendPart1;          ///< first telescopic section; its local x is tested
    Ref<GameObject> extendPart2;          ///< second telescopic section
    Ref<GameObject> rope;                 ///< its local y scale is its length; hangs upright
    Ref<GameObject> hook;                 ///< placed and turned at followPoint
    Ref<GameObject> followPoint;          ///< where the hook is held
    bool stop = false;                    ///< while set, the physics step does nothing at all

    void started() override;
    void physicsStep() override;
    void triggerEntered(Collider& other) override;

    [[nodiscard]] float ropeLength() const { return yAxis; }

private:
    void followPointStep();
    void hangRopeUpright();
    void telescope();
    void workRope();

    float angle = 0.0f;
    float yAxis = 0.005611429f;
    ReportOnce report_;
};

} // namespace dig
