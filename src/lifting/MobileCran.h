#pragma once
#include <string>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;
class GameManager;

/// The crane truck: a driven vehicle whose upper body slews, whose telescopic rod lengthens and shortens and
/// whose rope pays out and in, one fixed step per physics step. The rope carries a hook, or the magnet in
/// level 3. One start in four brings rain. Touching "Destroyer" or falling off the world loses the level.
class MobileCran : public Component {
public:
    Ref<GameObject> body;                 ///< slewing upper body, turns about local y
    Ref<GameObject> lBow;                 ///< kept for the scene data
    float minBody = 0.0f, maxBody = 0.0f; ///< slewing limits, signed degrees
    float minLBow = 0.0f, maxLBow = 0.0f; ///< kept for the scene data
    int StateBody = 0;          ///< slewing direction: -1, +1, anything else holds (scene controls write it)
    int StateLBow = 0;          ///< rod direction: +1 longer, -1 shorter (scene controls write it)
    int DownUpStat = 0;         ///< rope direction: +1 while "down" is held, -1 while "up" is held
    Ref<GameObject> cranRod;    ///< telescopic rod; its local y scale is its length
    Ref<GameObject> rope;       ///< its local y scale is its length
    Ref<GameObject> hookParent; ///< hook assembly, held at hookPosition
    Ref<GameObject> hook;       ///< switched off in level 3
    Ref<GameObject> magnet;     ///< switched on in level 3
    Ref<GameObject> position;   ///< where the rope hangs from
    Ref<GameObject> cranPosition;      ///< kept for the scene data
    Ref<GameObject> rainParitcles;     ///< rain, switched on by one draw in four
    Ref<GameObject> hookPosition;      ///< where the hook assembly is held
    std::string bodyClip;              ///< the motor's loop, played on audBody while anything moves
    Ref<AudioSource> audBody;          ///< optional: without it the crane works silently
    bool stopMove = false;             ///< while set, "down" waits 2 s instead of paying the rope out
    Ref<GameObject> SilencerParticles; ///< exhaust, shown while the throttle is pressed

    void started() override;
    void frame() override;
    void physicsStep() override;
    void triggerEntered(Collider& other) override;

    void DownPointerDown();
    void DownPointerUp();
    void UpPointerDown();
    void UpPointerUp();

    [[nodiscard]] float rodLength() const { return yAxis; }
    [[nodiscard]] float ropeLength() const { return yAxis1; }
    [[nodiscard]] int rainDraw() const { return randomNumber; }

private:
    void followMarkers();
    /// False when the rod is at its shortest and still pushed shorter: the rest of the step is skipped.
    bool workRod();
    void workRope();
    /// The motor whirrs while the body, the rod or the rope is worked and falls silent when all let go.
    void workingSound();
    GameManager* manager();
    Routine WaitToTrue();

    float angle = 0.0f;
    float yAxis = 0.3210275f;
    float yAxis1 = 0.3766888f;
    int randomNumber = 0;
    bool moveUp = false, moveDown = false;
    ReportOnce report_;
};

} // namespace dig
