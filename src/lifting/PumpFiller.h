#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The concrete pump: the start button unfolds the boom section by section (five tweens of 5 s); then the
/// controls and the pour come on, the detector's collider 2 s later, and the player turns the turntable
/// with two hold-to-move buttons. The third filled place reported to MissionDone completes the level. In
/// level 9 the pump calls the camera to itself 11.5 s after the start.
class PumpFiller : public Component {
public:
    Ref<GameObject> controls;                          ///< working controls, shown once the boom is out
    Ref<GameObject> controlsParent;                    ///< start panel
    Ref<GameObject> basePart;                          ///< turntable, turns about its own y
    Ref<GameObject> part6, part5, part4, part3, part2; ///< boom sections, unfolded in this order
    Ref<GameObject> fillingParticles;                  ///< the pour
    float rotateSpeed = 10.0f;                         ///< turntable speed, degrees per second
    Ref<GameObject> collectionDetector; ///< its box collider is enabled 2 s after the pour starts

    void started() override;
    void frame() override;

    /// Hides `button` and unfolds the boom.
    void StartFilling(GameObject* button);
    /// One place filled; the third (and every later) call completes the level.
    void MissionDone();
    void DownPointerLeft();
    void UpPointerLeft();
    void DownPointerRight();
    void UpPointerRight();

    // Called by name after their delays.
    void Blinking();
    void ForLevel9();
    void CommingUp();

    [[nodiscard]] int filled() const { return count; }

private:
    void unfold(size_t section);

    bool moveLeft = false;
    bool moveRigh = false;
    int count = 0;
    ReportOnce report_;
};

} // namespace dig
