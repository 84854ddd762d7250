#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;

/// The tower crane: slews its upper part, runs the trolley along the jib and pays the rope out or in, one
/// fixed step per physics step. Slewing and trolley come from the touch mapping (FreakManager), the rope
/// from two hold-to-move buttons. The hook and a base marker follow two points of the crane model.
class CranController : public Component {
public:
    Ref<GameObject> rotatPart;    ///< slewing upper part, turns about local y
    Ref<GameObject> scrollPart;   ///< trolley, runs along its own forward axis
    float minRotatePart = 0.0f;   ///< lower slewing limit, signed degrees
    float maxRotatePart = 0.0f;   ///< upper slewing limit, signed degrees
    float minScroll = 0.0f;       ///< kept for the scene data; the trolley limits are fixed
    float maxScroll = 0.0f;       ///< kept for the scene data; the trolley limits are fixed
    int StateRotatPart = 0;       ///< slewing direction: -1, +1, anything else holds
    int StateScroll = 0;          ///< trolley direction: +1 out, -1 in, anything else holds
    Ref<GameObject> controls;     ///< the crane's on-screen panel
    Ref<GameObject> rope;         ///< its local y scale is its length
    Ref<GameObject> hook;         ///< held at hookPosition
    Ref<GameObject> position;     ///< kept for the scene data
    Ref<GameObject> hookPosition; ///< where the hook is held (the rope's end)
    Ref<AudioSource> audioSource; ///< working sound, on while anything is commanded
    Ref<GameObject> base1;        ///< held at basePoint
    Ref<GameObject> basePoint;    ///< where base1 is held
    bool stop = false;            ///< while set, every command is ignored (the sound still follows them)
    int DownUpStat = 0;           ///< rope direction: +1 while "down" is held, -1 while "up" is held

    void started() override;
    void physicsStep() override;

    void DownPointerDown();
    void DownPointerUp();
    void UpPointerDown();
    void UpPointerUp();

    /// The rope length (the rope's local y scale once the rope has moved).
    [[nodiscard]] float ropeLength() const { return yAxis; }

private:
    void followMarkers();
    void slew();
    /// False when the trolley stands at the limit it is pushed against: the rest of the step is skipped.
    bool runTrolley();
    void workRope();

    float angle = 0.0f;
    float yAxis = 9.0f;
    bool moveDown = false;
    bool moveUp = false;
    ReportOnce report_;
};

} // namespace dig
