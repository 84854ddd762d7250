#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The pallet jack's load handling. Driving into a load ("PickAble") slides it onto the forks, which then
/// rise. Driving into the dump truck (tag and name "Loader") puts the load on the truck, which then takes
/// over driving (not in levels 3 and 9). Inside the drop zone "Final" the unload button shows; `Unload`
/// lowers the forks and the load is left there at the bottom. In level 7 the jack stands parked. The audio
/// source on the jack's own object plays the fork pump while the forks move, and a sound for each load taken
/// and set down.
class PalletJack : public Component {
public:
    Ref<GameObject> lifter;            ///< the forks, moved along their own up axis
    float moveSpeed = 1.0f;            ///< fork speed, units per second
    bool picked = false;               ///< a load was taken and not yet set down at a drop zone
    float lifterHeightMin = -0.73f;    ///< lowest local height of the forks
    float lifterHeightMax = 0.5f;      ///< highest local height of the forks
    float heighForRigid = 1.4f;        ///< carried for the scene; unused
    bool placed = false;               ///< the last load was set down by lowering the forks
    Ref<GameObject> loader;            ///< the dump truck that takes the load and the driving
    Ref<GameObject> loaderPlacePos;    ///< where a load goes on the truck
    Ref<GameObject> level7Position;    ///< parking pose in level 7
    Ref<GameObject> driveControls;     ///< driving controls, switched on for the truck
    Ref<GameObject> btnUnload;         ///< the unload button
    int totalObjects = 0;              ///< loads in the scene when the jack starts; unused after
    bool moveUp = false;               ///< the forks are rising
    bool moveDown = false;             ///< the forks are lowering
    Ref<GameObject> myObject;          ///< the load on the forks
    Ref<GameObject> objectPos;         ///< where a picked load goes on the jack
    Ref<GameObject> forkLifterControl; ///< the jack's own control panel
    Ref<GameObject> freeRegCam;        ///< the free-look camera rig
    Ref<GameObject> playerCam;         ///< the vehicle chase camera's object
    Ref<GameObject> arrows;            ///< guide arrows for the truck

    void started() override;
    void physicsStep() override;
    void triggerEntered(Collider& other) override;
    void triggerStayed(Collider& other) override;
    void collisionEntered(const Collision& contact) override;

    /// The unload button: the forks start lowering.
    void Unload();

    Routine SwitchToLoader();

private:
    void moveForks();
    void release(GameObject& load);
    void inDropZone(const GameObject& other);
    void pick(GameObject& load);
    void loadOntoTruck(GameObject& load, GameObject& truck);
    void playOnce(const char* clip);

    bool forksSounding_ = false;
    ReportOnce report_;
};

} // namespace dig
