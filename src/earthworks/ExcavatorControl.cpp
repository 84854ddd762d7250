/*
 * Steers the excavator's joints and tools from input axes and turns their positions into digging
 * and dumping. In a physics step the axes are read into the State fields first, then joints and
 * tool move by fixed steps, and the tool's angle sets pickNow and dropNow. Trigger callbacks add
 * throwNow and fill the bucket by setting picked. A dump needs dropNow, throwNow and picked
 * together; it empties the bucket and raises count, which then decides the next scene change and
 * the end of the level.
 */
#include "earthworks/ExcavatorControl.h"

#include <string>

#include "earthworks/JointStep.h"
#include "flow/GameManager.h"
#include "flow/MissionAI.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/VehicleController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
using joints::EulerAxis;

constexpr int kWaterLevel = 10;
constexpr float kWaterLevelMaxLBow = 50.0f; // the pool is far: level 10 lets the boom rise higher

constexpr float kTrackMinSpeedKmh = 1.0f;
constexpr float kTrackScrollPerSecond = 5.0f; // times moveSpeed, in texture lengths
constexpr float kFallHeight = -114.59f;       // at or below this the excavator has left the world

// Degrees per physics step.
constexpr float kBodyStep = 0.8f;
// Steps are applied per physics call and not scaled by time, so the turning speed depends on the
// physics rate: at 50 calls per second 0.6 gives 30 degrees per second.
constexpr float kLBowStep = 0.6f;
constexpr float kArmStep = 0.4f;
constexpr float kToolStep = 2.0f;

constexpr float kTippedOutFrom = 20.0f;   // a bucket beyond this has tipped its load out
constexpr float kCurledInFrom = -40.0f;   // a bucket beyond this can scoop
// Between the closed and the open range pickNow keeps its last value, so the jaws have to reach
// one of them to change it.
constexpr float kGrappleClosedLow = -10.0f;
constexpr float kGrappleClosedHigh = 0.0f;
constexpr float kGrappleOpenLow = 45.0f;
constexpr float kGrappleOpenHigh = 55.0f;

constexpr int kSandDumpsToFinish = 3;   // the dump that makes count 3 completes a sand level
constexpr int kWaterDumpsBeforeLast = 3; // the dump made with 3 done completes the water level
constexpr float kPileGrowth = 1.3f;
constexpr float kPileScaleStep = 1.5f;
constexpr float kPileGrowSeconds = 1.0f;
constexpr float kPondDrainPerScoop = 1.0f;
constexpr float kPondDrainSeconds = 2.0f;
constexpr float kWaterBodyHeight = 0.8448454f;
constexpr float kWaterBodyRiseSeconds = 1.0f;
constexpr double kCompletionDelaySeconds = 0.1;

constexpr const char* kDumpZoneName = "Thrower";
constexpr const char* kPondTag = "waterr";
constexpr const char* kSandLumpTag = "PickAble";
} // namespace

void ExcavatorControl::started() {
    // Replaces the registered limit, so a value set before the start is lost in this level.
    if (Preferences::Instance()->Level() == kWaterLevel) maxLBow = kWaterLevelMaxLBow;
}

void ExcavatorControl::frame() {
    const auto* vehicle = getComponent<VehicleController>();
    if (!vehicle) {
        report_.say(*this, "ExcavatorControl: no VehicleController on " + object().path());
        return;
    }
    if (vehicle->currentSpeed() < kTrackMinSpeedKmh) return;
    const float t = static_cast<float>(runtime().time().time());
    // Follows total game time, not distance driven: at 12 s with moveSpeed 0.1 the offset is 12 ×
    // 0.1 × 5 = 6 texture lengths.
    const glm::vec2 offset(0.0f, t * moveSpeed * kTrackScrollPerSecond);
    if (MeshRenderer* right = report_.get(*this, chainRigh, "chainRigh")) right->setMainTextureOffset(offset);
    if (MeshRenderer* left = report_.get(*this, chainLeft, "chainLeft")) left->setMainTextureOffset(offset);
}

// The axes are read before anything moves, so joints and tool act on this step's input rather than
// the last one's.
void ExcavatorControl::physicsStep() {
    showExhaust();
    readAxes();
    checkFall();
    moveJoints();
    moveTool();
}

void ExcavatorControl::showExhaust() {
    const auto* vehicle = getComponent<VehicleController>();
    GameObject* smoke = report_.get(*this, silencerParticles, "silencerParticles");
    if (!smoke) return;
    smoke->setActive(vehicle && vehicle->throttleInput() != 0.0f);
}

void ExcavatorControl::readAxes() {
    const InputAxes& axes = runtime().service<InputAxes>();
    StateBody = joints::directionOf(axes.axis("execBody"));
    StateLBow = joints::directionOf(axes.axis("execLBow"));
    StateArm = joints::directionOf(axes.axis("execArm"));
    StateHand = joints::directionOf(axes.axis("execHand"));
}

void ExcavatorControl::checkFall() {
    // Repeats every step while below; the level run controller takes only the first.
    if (transform().position().y > kFallHeight) return;
    if (GameManager* gm = manager()) gm->GameOver();
}

void ExcavatorControl::moveJoints() {
    struct Joint {
        const Ref<GameObject>& part;
        const char* field;
        EulerAxis axis;
        int state;
        float step, min, max;
    };
    // Built anew in each call, since states and limits are copied by value and would go stale in a
    // kept table.
    const Joint list[] = {
        {body, "body", EulerAxis::Y, StateBody, kBodyStep, minBody, maxBody},
        {lBow, "lBow", EulerAxis::X, StateLBow, kLBowStep, minLBow, maxLBow},
        {arm, "arm", EulerAxis::X, StateArm, kArmStep, minArm, maxArm},
    };
    for (const Joint& j : list) {
        if (j.state != 1 && j.state != -1) continue;
        if (GameObject* part = report_.get(*this, j.part, j.field))
            joints::stepJoint(part->transform(), j.axis, j.state, j.step, j.min, j.max, angle);
    }
}

void ExcavatorControl::moveTool() {
    if (StateHand != 1 && StateHand != -1) return;
    const bool out = StateHand == 1;
    // Both buckets share the chosen step function, so the angles for picking and dropping are the
    // same for sand and water.
    const auto bucketStep = out ? &ExcavatorControl::bucketTipOut : &ExcavatorControl::bucketCurlIn;
    GameObject* bucket = report_.get(*this, hand, "hand");
    if (bucket && bucket->activeInHierarchy()) (this->*bucketStep)(*bucket);
    GameObject* waterBucket = report_.get(*this, waterhand, "waterhand");
    if (waterBucket && waterBucket->activeInHierarchy()) {
        (this->*bucketStep)(*waterBucket);
        // An active water bucket excludes the grapple; an active sand bucket does not, though
        // moveGrapple stops by itself when the grapple is inactive.
        return;
    }
    moveGrapple(out);
}

// Tipping out closes the jaws (left one down, right one up) and curling in opens them.
void ExcavatorControl::moveGrapple(bool closing) {
    GameObject* tool = report_.get(*this, grapple, "grapple");
    if (!tool || !tool->activeInHierarchy()) return;
    GameObject* left = report_.get(*this, grappleleft, "grappleleft");
    GameObject* right = report_.get(*this, grappleright, "grappleright");
    if (!left || !right) return;
    // The left jaw alone is measured and limited; the right one mirrors its steps, so the two have
    // to start as mirror images.
    grappleleftAngle = joints::angleOf(left->transform(), EulerAxis::Z);
    const float leftStep = closing ? -kToolStep : kToolStep;
    if (closing ? grappleleftAngle > minGrapple : grappleleftAngle < maxGrapple) {
        joints::turnBy(left->transform(), EulerAxis::Z, leftStep);
        joints::turnBy(right->transform(), EulerAxis::Z, -leftStep);
    }
    // Uses the angle from before the turn: a closing jaw read at 2 turns to 0, if minGrapple
    // allows, and pickNow follows in the next step, when 0 is read. The test also runs when the
    // jaw is at its limit and no longer turns.
    if (closing && grappleleftAngle >= kGrappleClosedLow && grappleleftAngle <= kGrappleClosedHigh) pickNow = true;
    if (!closing && grappleleftAngle >= kGrappleOpenLow && grappleleftAngle <= kGrappleOpenHigh) pickNow = false;
}

// The thresholds look at the angle read before this step's move, and only on steps in which the bucket moved.
void ExcavatorControl::bucketTipOut(GameObject& bucket) {
    if (!joints::stepJoint(bucket.transform(), EulerAxis::X, 1, kToolStep, minHand, maxHand, angle)) return;
    // A bucket read at 20 moves to 22 without dumping; the next step reads 22 and may dump, if
    // maxHand still lets it move. Further steps call DropObject again, which does nothing once
    // picked is false.
    if (angle > kTippedOutFrom) {
        pickNow = false;
        dropNow = true;
        DropObject();
    }
}

void ExcavatorControl::bucketCurlIn(GameObject& bucket) {
    if (!joints::stepJoint(bucket.transform(), EulerAxis::X, -1, kToolStep, minHand, maxHand, angle)) return;
    // Levelling the bucket afterwards keeps pickNow; bucketTipOut clears it beyond 20 degrees.
    if (angle < kCurledInFrom) {
        pickNow = true;
        dropNow = false;
    }
}

// The runtime reports the first step inside a trigger as an enter and the later ones as stays; the excavator
// acts on every step in which the collider is inside.
void ExcavatorControl::triggerEntered(Collider& other) { touching(other.object()); }
void ExcavatorControl::triggerStayed(Collider& other) { touching(other.object()); }

void ExcavatorControl::triggerExited(Collider& other) {
    if (other.object().name() == kDumpZoneName) throwNow = false;
}

// Runs again in each step of a contact, so picked is what limits a scoop to one: without it the
// pond would be drained anew in each step.
void ExcavatorControl::touching(GameObject& other) {
    if (other.name() == kDumpZoneName) {
        throwNow = true;
        // Covers a bucket tipped before it reached the zone; bucketTipOut covers the opposite
        // order.
        DropObject();
    }
    if (!pickNow) return;
    if (other.compareTag(kPondTag) && !picked) scoopWater(other);
    if (other.compareTag(kSandLumpTag) && !picked) {
        runtime().destroy(other);
        switchObject(*this, sandInhand, true, "sandInhand");
        picked = true;
        switchObject(*this, sandParticles, false, "sandParticles");
    }
}

void ExcavatorControl::scoopWater(GameObject& pond) {
    if (Preferences::Instance()->Level() == kWaterLevel) {
        TweenEngine& tweens = runtime().tweens();
        // Takes 1 off the y-scale per scoop. When earlier drains have finished, a pond of scale 4
        // goes to 3, 2 and 1 in the first three scoops; the fourth, made with count at 3, takes it
        // to 0.
        tweens.scaleAxis(pond, Axis::Y, pond.transform().localScale().y - kPondDrainPerScoop, kPondDrainSeconds);
        picked = true;
        if (count == kWaterDumpsBeforeLast) {
            // The last scoop empties the pond and flattens it.
            Ref<GameObject> drained(&pond);
            // The x-scale is set to 0 after the drain has ended, and the Ref covers a pond
            // destroyed within those 2 s.
            tweens.scaleAxis(pond, Axis::Y, 0.0f, kPondDrainSeconds).onComplete([drained, &tweens] {
                if (GameObject* p = drained.get()) tweens.scaleAxis(*p, Axis::X, 0.0f, 0.0f);
            });
        }
    } else {
        picked = true;
    }
    switchObject(*this, waterInhand, true, "waterInhand");
    switchObject(*this, waterParticles, false, "waterParticles");
}

// Called from the tipping bucket and from the zone contact, so it acts whichever of the two comes
// last. The dump clears picked, so one load is dumped once, and the mission update comes after the
// count has changed.
void ExcavatorControl::DropObject() {
    if (!dropNow || !throwNow || !picked) return;
    if (Preferences::Instance()->Level() == kWaterLevel) dumpWater();
    else dumpSand();
    MissionAI::updateRegistered(runtime());
}

void ExcavatorControl::dumpWater() {
    switchObject(*this, waterInhand, false, "waterInhand");
    switchObject(*this, waterParticles, true, "waterParticles");
    picked = false;
    // Holds the number of dumps already made: 0 shows the water, 1 raises it, 2 changes nothing
    // more, and 3, the fourth dump, completes the level.
    const int before = count++;
    if (before == 0) {
        switchObject(*this, waterObj, true, "waterObj");
    } else if (before == 1) {
        if (GameObject* water = waterObj.get())
            runtime().tweens().scaleAxis(*water, Axis::Y, kWaterBodyHeight, kWaterBodyRiseSeconds);
        else reportUnset(*this, "waterObj");
    } else if (before == kWaterDumpsBeforeLast) {
        startRoutine(lvlComplete());
    }
}

void ExcavatorControl::dumpSand() {
    picked = false;
    switchObject(*this, sandInhand, false, "sandInhand");
    switchObject(*this, sandParticles, true, "sandParticles");
    // Here count is compared after it goes up, unlike in dumpWater, so 3 means the third dump.
    ++count;
    runtime().log().write(std::to_string(count));
    if (count == 1) {
        switchObject(*this, throwerObject, true, "throwerObject");
    } else if (count == 2) {
        // With scale 1 the pile grows to 1.3, while the stored scale becomes 1.5 below; the target
        // is worked out first, so that change does not affect it.
        if (GameObject* pile = throwerObject.get()) runtime().tweens().scale(*pile, scale * kPileGrowth, kPileGrowSeconds);
        else reportUnset(*this, "throwerObject");
        scale *= kPileScaleStep;
    } else if (count == kSandDumpsToFinish) {
        startRoutine(lvlComplete());
    }
}

// Searches the scene anew in each call and may return null, which both callers check.
GameManager* ExcavatorControl::manager() {
    GameManager* gm = runtime().findObjectOfType<GameManager>();
    if (!gm) report_.say(*this, "ExcavatorControl: the scene has no GameManager");
    return gm;
}

Routine ExcavatorControl::lvlComplete() {
    // The wait lets DropObject finish first, so its mission update comes before LevelComplete.
    co_await wait(kCompletionDelaySeconds);
    if (GameManager* gm = manager()) gm->LevelComplete();
}

DIG_REGISTER_TYPE(ExcavatorControl, t) {
    t.field("body", &ExcavatorControl::body);
    t.field("lBow", &ExcavatorControl::lBow);
    t.field("arm", &ExcavatorControl::arm);
    t.field("hand", &ExcavatorControl::hand);
    t.field("waterhand", &ExcavatorControl::waterhand);
    t.field("grapple", &ExcavatorControl::grapple);
    t.field("grappleleft", &ExcavatorControl::grappleleft);
    t.field("grappleright", &ExcavatorControl::grappleright);
    t.field("minBody", &ExcavatorControl::minBody);
    t.field("maxBody", &ExcavatorControl::maxBody);
    t.field("minLBow", &ExcavatorControl::minLBow);
    t.field("maxLBow", &ExcavatorControl::maxLBow);
    t.field("minArm", &ExcavatorControl::minArm);
    t.field("maxArm", &ExcavatorControl::maxArm);
    t.field("minHand", &ExcavatorControl::minHand);
    t.field("maxHand", &ExcavatorControl::maxHand);
    t.field("maxGrapple", &ExcavatorControl::maxGrapple);
    t.field("minGrapple", &ExcavatorControl::minGrapple);
    t.field("StateBody", &ExcavatorControl::StateBody);
    t.field("StateLBow", &ExcavatorControl::StateLBow);
    t.field("StateArm", &ExcavatorControl::StateArm);
    t.field("StateHand", &ExcavatorControl::StateHand);
    t.field("chainRigh", &ExcavatorControl::chainRigh);
    t.field("chainLeft", &ExcavatorControl::chainLeft);
    t.field("moveSpeed", &ExcavatorControl::moveSpeed, {-10000, 10000});
    t.field("silencerParticles", &ExcavatorControl::silencerParticles);
    t.field("sandInhand", &ExcavatorControl::sandInhand);
    t.field("waterInhand", &ExcavatorControl::waterInhand);
    t.field("sandParticles", &ExcavatorControl::sandParticles);
    t.field("throwerObject", &ExcavatorControl::throwerObject);
    t.field("waterParticles", &ExcavatorControl::waterParticles);
    // The four flags from here to throwNow are working state kept between steps; a value set from
    // outside changes what the next step does.
    t.field("pickNow", &ExcavatorControl::pickNow);
    t.field("dropNow", &ExcavatorControl::dropNow);
    t.field("picked", &ExcavatorControl::picked);
    t.field("throwNow", &ExcavatorControl::throwNow);
    t.field("angle", &ExcavatorControl::angle);
    t.field("grappleleftAngle", &ExcavatorControl::grappleleftAngle);
    t.field("count", &ExcavatorControl::count);
    t.field("scale", &ExcavatorControl::scale);
    t.field("waterObj", &ExcavatorControl::waterObj);
    // A call by name still needs all three flags, so it cannot dump an empty bucket.
    t.method("DropObject", &ExcavatorControl::DropObject);
}

} // namespace dig
