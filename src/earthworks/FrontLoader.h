#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The wheeled front loader's working cycle, on the object whose trigger volume touches the loads. Driving into
/// a stone tagged "PickAble" takes it into the bucket and raises the arm; reaching the placing area tagged
/// "position1" slides the stone into the area's next free slot while the bucket tips; leaving the area lowers
/// arm and bucket. The second placed stone completes the level. Objects tagged "Pick123" that the loader
/// touches are collected instead; the 25th completes the level. Each step plays a sound on the audio source of
/// the loader's own object.
class FrontLoader : public Component {
public:
    Ref<GameObject> front;   ///< lift arm, turns about local x
    Ref<GameObject> hand;    ///< bucket, turns about local z
    Ref<GameObject> objPos;  ///< its local position is where a carried stone sits
    Ref<GameObject> Loader;  ///< this loader's own vehicle object, frozen while arm or bucket works
    Ref<GameObject> stone;   ///< the stone carried or being placed; empty otherwise
    float frontAngleMin = 0.0f; ///< lift arm angle for carrying, degrees (local x)
    float handAngleMax = 0.0f;  ///< bucket angle for tipping, degrees (local z)
    float count1 = 0.0f;     ///< objects collected (level 11)
    int count = 0;           ///< stones placed (level 4); also the index of the next slot
    Ref<GameObject> silencerParticles; ///< exhaust smoke

    void physicsStep() override;
    void triggerEntered(Collider& other) override;
    void triggerExited(Collider& other) override;

    /// Raises the lift arm with the stone (2 s); the vehicle is released when the arm is up.
    void LoadFront();
    /// Tips the bucket (2 s) and counts the placed stone; the second one completes the level.
    void UnloadFront();
    /// Lowers arm and bucket (0.5 s) and leaves the placed stone behind, solid.
    void Normal();

private:
    void collect(GameObject& item);
    void takeStone(GameObject& found);
    void placeStone(GameObject& area);
    void freezeLoader(bool frozen);
    void playSound(const char* clip);
    Routine lvlComplete();

    bool loaded = false;
    bool dropped = false;
    ReportOnce report_;
};

} // namespace dig
