#pragma once
#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class MeshRenderer;
class GameManager;

/// The tracked excavator: four touch axes swing the body and move the boom, the arm and the working tool
/// (bucket, water bucket or grapple, whichever the level switched on). A load scooped from a sand lump or a
/// pond is tipped into the dump zone "Thrower"; every dump counts, grows the pile (or fills the water body), and
/// the third sand dump (fourth water dump in level 10) completes the level. Also scrolls the tracks, smokes
/// while the throttle is pressed, and ends the run when the machine falls off the world.
class ExcavatorControl : public Component {
public:
    Ref<GameObject> body;         ///< swing body, turns about local y
    Ref<GameObject> lBow;         ///< boom, pitches about local x
    Ref<GameObject> arm;          ///< arm, pitches about local x
    Ref<GameObject> hand;         ///< bucket, pitches about local x
    Ref<GameObject> waterhand;    ///< water bucket, pitches about local x
    Ref<GameObject> grapple;      ///< grapple tool; active in the hierarchy when the level uses it
    Ref<GameObject> grappleleft;  ///< left jaw, turns about local z
    Ref<GameObject> grappleright; ///< right jaw, turns about local z the other way
    float minBody = 0.0f, maxBody = 0.0f;     ///< swing limits, degrees
    float minLBow = 0.0f, maxLBow = 0.0f;     ///< boom limits, degrees (level 10 sets the maximum)
    float minArm = 0.0f, maxArm = 0.0f;       ///< arm limits, degrees
    float minHand = 0.0f, maxHand = 0.0f;     ///< bucket limits, degrees, shared by both buckets
    float maxGrapple = 0.0f, minGrapple = 0.0f; ///< limits of the left jaw's angle, degrees
    int StateBody = 0, StateLBow = 0, StateArm = 0, StateHand = 0; ///< direction values, rewritten every step
    Ref<MeshRenderer> chainRigh;  ///< right track
    Ref<MeshRenderer> chainLeft;  ///< left track
    float moveSpeed = 2.0f;       ///< track texture scroll factor
    Ref<GameObject> silencerParticles; ///< exhaust smoke
    Ref<GameObject> sandInhand;   ///< sand shown in the bucket while loaded
    Ref<GameObject> waterInhand;  ///< water shown in the water bucket while loaded
    Ref<GameObject> sandParticles;  ///< sand pouring effect
    Ref<GameObject> throwerObject;  ///< the sand pile at the dump site
    Ref<GameObject> waterParticles; ///< water pouring effect
    bool pickNow = false;  ///< the tool is in its scooping (gripping) position
    bool dropNow = false;  ///< the bucket is tipped out
    bool picked = false;   ///< the tool holds a load
    bool throwNow = false; ///< the tool is inside the dump zone
    float angle = 0.0f;            ///< normalized angle of the last joint read, degrees
    float grappleleftAngle = 0.0f; ///< normalized angle of the left jaw, last read, degrees
    int count = 0;                 ///< dumps done in this level
    float scale = 0.03f;           ///< base scale for growing the sand pile
    Ref<GameObject> waterObj;      ///< the water body at the dump site (level 10)

    void started() override;
    void frame() override;
    void physicsStep() override;
    void triggerEntered(Collider& other) override;
    void triggerStayed(Collider& other) override;
    void triggerExited(Collider& other) override;

    /// The dump step: tips the load out when the bucket is tipped, inside the dump zone and loaded.
    void DropObject();

private:
    void readAxes();
    void checkFall();
    void moveJoints();
    void moveTool();
    void moveGrapple(bool closing);
    void bucketTipOut(GameObject& bucket);
    void bucketCurlIn(GameObject& bucket);
    void touching(GameObject& other);
    void scoopWater(GameObject& pond);
    void dumpWater();
    void dumpSand();
    void showExhaust();
    GameManager* manager();
    Routine lvlComplete();

    ReportOnce report_;
};

} // namespace dig
