#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The bulldozer's bucket work: the scene's controls ask it to scoop a pile (LoadFront) and to tip the bucket
/// (UnloadFront). It animates arm and bucket, shows the load, spawns dust, takes the driving away while the
/// bucket works, and counts the piles still to move. At level-specific counts it raises the sand heap, swaps
/// the containers, or hands the player over to the dump truck (level 6) or the concrete mixer (level 9).
/// In level 10 it is a parked prop.
class Buildozer : public Component {
public:
    Ref<GameObject> front;              ///< lift arm, turns about local x
    Ref<GameObject> hand;               ///< bucket, turns about local x
    float frontAngleMax = 20.0f;        ///< arm angle while scooping, degrees
    float frontAngleMin = -30.0f;       ///< arm angle while carrying, degrees
    float handAngleMin = -55.0f;        ///< bucket angle while carrying (curled in), degrees
    float handAngleMax = 0.0f;          ///< bucket angle when tipped, degrees
    Ref<GameObject> silencerParticles;  ///< exhaust smoke
    Ref<GameObject> unloadParticles;    ///< effect copied at the bucket when it is emptied
    Ref<GameObject> loadParticles;      ///< effect copied at a pile when it is scooped
    Ref<GameObject> handMesh;           ///< the load shown in the bucket
    Ref<GameObject> driveControls;      ///< the driving controls panel
    Ref<GameObject> level9Position;     ///< parking place in level 10
    Ref<GameObject> container1;         ///< container shown before the level-1 swap
    Ref<GameObject> container2;         ///< container shown after it
    Ref<GameObject> upcomingSand;       ///< the sand heap that rises with each unload
    Ref<GameObject> loader;             ///< the dump truck's vehicle object
    Ref<GameObject> freeRegCame;        ///< the free-look camera rig
    Ref<GameObject> playerCam;          ///< the vehicle chase camera's object
    Ref<GameObject> buildozerControls;  ///< controls panel hidden at the hand-over to the dump truck
    Ref<GameObject> animatObject;       ///< attention cue shown while parked in level 10
    Ref<GameObject> loaderSand;         ///< the load shown on the dump truck after the hand-over
    Ref<GameObject> arrows3;            ///< arrows shown after the hand-over to the dump truck
    Ref<GameObject> level6Arrows;       ///< arrows shown after the hand-over to the dump truck
    int totalObjects = 0;               ///< piles still to be moved
    Ref<GameObject> mixture;            ///< the concrete mixer's vehicle object
    Ref<GameObject> mixturePositio;     ///< where the mixer is put at the hand-over
    Ref<GameObject> mixtureControls;    ///< the mixer's controls panel
    Ref<GameObject> buldozerControls;   ///< controls panel hidden at the hand-over to the mixer
    Ref<GameObject> activForMixturelevel9; ///< objects switched on for the mixer's task in level 9

    void started() override;
    void physicsStep() override;

    /// Scoops `other` (a pile): arm down 1 s, bucket curl 1 s, then the arm rises 2.5 s while the driver drives.
    /// Ignored while the bucket holds a load or is still working.
    void LoadFront(GameObject* other);
    /// Tips the load out (2 s) and counts the pile; ignored with an empty bucket or while the bucket works.
    void UnloadFront();
    /// Brings arm and bucket back to rest (2 s) after waiting 6 s.
    void Normal();

    /// The bucket holds a load (from the end of the curl to the end of the tip).
    [[nodiscard]] bool holdsLoad() const { return load; }
    /// A scoop or a tip is animating; requests are ignored meanwhile.
    [[nodiscard]] bool working() const { return busy; }

private:
    void tipEnded();
    void raiseHeap();
    void setDriver(GameObject* vehicle, bool on, const char* field);
    Routine normalRoutine();
    Routine SwitchToLoader();
    Routine SwitchToMixture();

    bool load = false;
    float yAxis = 0.5f;
    bool busy = false; // a scoop or a tip is animating
    ReportOnce report_;
};

} // namespace dig
