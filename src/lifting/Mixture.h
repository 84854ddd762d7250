#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The concrete mixer truck's job: the drum turns all the time; at a destination marker (tag "Destination")
/// the truck stops, and in level 5 it parks and offers a pulsing unload button whose pour completes the level
/// 22 s after the press, while in level 7 it moves to the pump and shows the pump's controls. Level 4 shows a
/// thrower, level 9 pours from the start. Two more hand-overs (forklift, tower crane) wait for scene data.
class Mixture : public Component {
public:
    float speed = 10.0f;                ///< kept for the scene data
    Ref<GameObject> rotatePart;         ///< the drum
    Ref<GameObject> btnUnlod;           ///< the unload button
    Ref<GameObject> fillingParticles;   ///< the pour
    Ref<GameObject> controls;           ///< job panel, shown when parked
    Ref<GameObject> thrower;            ///< shown in level 4
    Ref<GameObject> fillingConcrete;    ///< the fill, raised while pouring
    Ref<GameObject> newPosition;        ///< parking pose (level 5)
    Ref<GameObject> pump;               ///< kept for the scene data
    Ref<GameObject> level7NewPosition;  ///< pose at the pump (level 7)
    Ref<GameObject> pumpFillingObject;  ///< camera anchor while the pump fills
    Ref<GameObject> camFollwPart;       ///< camera anchor afterwards
    Ref<GameObject> pumpControls;       ///< the pump's panel
    Ref<GameObject> forkLifter;         ///< the forklift vehicle
    Ref<GameObject> forkLifterContrls;  ///< its panel
    Ref<GameObject> forLifterPosition;  ///< where it is put
    Ref<GameObject> mixtureControls;    ///< the mixer's driving panel
    Ref<GameObject> loader;             ///< the dump truck
    Ref<GameObject> loaderPosition;     ///< where it is put
    Ref<GameObject> activForForklifter; ///< switched on for the forklift's job
    Ref<GameObject> crane;              ///< the tower crane
    Ref<GameObject> craneFreak;         ///< the crane's touch mapping
    Ref<GameObject> cranControls;       ///< the crane's panel
    Ref<GameObject> cranPosition;       ///< where the crane is put
    Ref<GameObject> placer;             ///< switched on at the hand-over to the crane
    Ref<GameObject> activeObjects;      ///< switched on at the hand-over to the crane

    void started() override;
    void frame() override;
    void triggerEntered(Collider& other) override;

    void UnloadMixture();
    void SwitchToPump();
    void SwitchToForkLifter();
    void SwitchToCrane();
    /// Parks at `newPosition` and shows the pulsing unload button (called by name after the stop).
    void ParkMixture();

private:
    void pulse();
    void poured();
    Routine pumpHandOver();
    Routine forkLifterHandOver();
    Routine craneHandOver();
    /// Puts the object of `what` at the pose of `pose`; either empty is logged and skipped.
    void place(const Ref<GameObject>& what, const char* whatField, const Ref<GameObject>& pose,
               const char* poseField);

    bool moveRight = true;
    ReportOnce report_;
};

} // namespace dig
