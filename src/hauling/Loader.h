#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The dump truck's job: it stops at a destination marker (level 1: counts one task and hands driving to
/// the mobile crane), and tips its load on `UnloadLoader` (level 1: then hands driving to the excavator).
/// The body's tipping tween runs on real time, so it goes on while the game is paused. Three further
/// hand-overs are only started by scene data.
class Loader : public Component {
public:
    Ref<GameObject> trailer;             ///< tipping body, turned about its hinge at the back
    Ref<GameObject> trailerDoor;         ///< tail door
    Ref<GameObject> SilencerParticles;   ///< carried for the scene; unused
    Ref<GameObject> thrower;             ///< carried for the scene; unused
    Ref<GameObject> level1Pillars;       ///< pillars on the truck, shown only in level 1
    bool moveSandTexture = false;        ///< carried for the scene; unused
    int randomNumber = 0;                ///< carried for the scene; unused
    int objectCount = 0;                 ///< carried for the scene; unused
    Ref<GameObject> level4GroundSand;    ///< carried for the scene; unused
    Ref<GameObject> mobileCrane;         ///< takes over at the destination in level 1
    Ref<GameObject> activatedObjects;    ///< switched on with the mobile crane's hand-over
    Ref<GameObject> mobileCraneControls; ///< the mobile crane's control panel
    Ref<GameObject> towerCraneControls;  ///< the mobile tower crane's control panel
    Ref<GameObject> forkLifter;          ///< the pallet jack
    Ref<GameObject> newPosition;         ///< carried for the scene; unused
    Ref<GameObject> excvator;            ///< takes over after the tip in level 1
    Ref<GameObject> excvatorControls;    ///< the excavator's control panel

    void started() override;
    void triggerEntered(Collider& other) override;

    /// Tips the body and opens the tail door; they close again after a pause.
    void UnloadLoader();

    // Hand-overs that only scene data starts (each starts the routine of the same name).
    void startSwitchToMobileTowerCrane();
    void startSwitchToForklifter();
    void startWaitTocomplete();

    Routine WaitToEmpty();
    Routine WaitToMobileCrane();
    Routine SwitchToExcvator();
    Routine SwitchToMobileTowerCrane();
    Routine SwitchToForklifter();
    Routine WaitTocomplete();

private:
    [[nodiscard]] static bool levelOne();
};

} // namespace dig
