/*
 * Moves the crane from three command values: `StateBody` slews, `StateLBow` works the rod and
 * `DownUpStat` the rope, the last set by the pointer methods. Frames handle sound and smoke;
 * physics steps handle movement, in a fixed order of fall check, markers, body, rod and rope,
 * where the rod can end the step early. Rod and rope lengths live in `yAxis` and `yAxis1` and are
 * written to the transforms, not read back. Falling too low or meeting the destroyer ends the game
 * through the GameManager.
 */
#include "lifting/MobileCran.h"

#include <string>

#include "earthworks/JointStep.h"
#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "lifting/CraneCommand.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/VehicleController.h"

namespace dig {

namespace {
constexpr float kFallHeight = -114.59f;    // at or below this the crane has left the world
constexpr float kSlewStep = 0.4f;          // degrees per physics step
constexpr float kRodStep = 0.05f;          // rod scale per physics step
constexpr float kRodShortest = 0.3210275f; // the rod's start length is also its shortest
constexpr float kRopeStep = 0.01f;         // rope scale per physics step
constexpr float kRopeShortest = 0.1f;
constexpr float kRopeLongest = 1.033676f;
constexpr double kStopMoveSeconds = 2.0; // "down" pauses this long while stopMove is set
constexpr int kRainDraws = 4;            // draws 0..3; the last brings rain
constexpr int kRainDraw = 3;
constexpr int kMagnetLevel = 3;
constexpr const char* kDestroyerName = "Destroyer";
} // namespace

void MobileCran::started() {
    randomNumber = runtime().random().range(0, kRainDraws);
    runtime().log().write("Random Number: " + std::to_string(randomNumber));
    if (randomNumber == kRainDraw) switchObject(*this, rainParitcles, true, "rainParitcles");
    if (Preferences::Instance()->Level() == kMagnetLevel) {
        switchObject(*this, hook, false, "hook");
        switchObject(*this, magnet, true, "magnet");
    }
}

void MobileCran::frame() {
    // Sound comes first, since a missing smoke object ends the method early.
    workingSound();
    GameObject* smoke = report_.get(*this, SilencerParticles, "SilencerParticles");
    if (!smoke) return;
    const auto* vehicle = getComponent<VehicleController>();
    // Throttle in either direction shows smoke; without a VehicleController it is switched off.
    smoke->setActive(vehicle && vehicle->throttleInput() != 0.0f);
}

void MobileCran::physicsStep() {
    // Repeats every step while below; the level run controller takes only the first.
    if (transform().position().y <= kFallHeight)
        if (GameManager* gm = manager()) gm->GameOver();
    // Markers are followed before the parts move, so a shift that this step gives a marker reaches
    // the rope or hook in the next step.
    followMarkers();
    if (cranes::moving(StateBody))
        if (GameObject* b = report_.get(*this, body, "body"))
            joints::stepJoint(b->transform(), joints::EulerAxis::Y, StateBody, kSlewStep, minBody, maxBody,
                              angle);
    // A rod told to shorten at its limit returns false, and the rope then holds still too, even
    // with its own command set.
    if (!workRod()) return;
    workRope();
}

// Positions alone are copied; the rotations of rope and hook stay as they are.
void MobileCran::followMarkers() {
    GameObject* r = report_.get(*this, rope, "rope");
    GameObject* from = report_.get(*this, position, "position");
    if (r && from) r->transform().setPosition(from->transform().position());
    GameObject* h = report_.get(*this, hookParent, "hookParent");
    GameObject* at = report_.get(*this, hookPosition, "hookPosition");
    if (h && at) h->transform().setPosition(at->transform().position());
}

bool MobileCran::workRod() {
    if (StateLBow == -1) {
        // The limit is tested before the step, so 0.34 still goes down to 0.29 and stops there.
        if (yAxis <= kRodShortest) return false;
        yAxis -= kRodStep;
    } else if (StateLBow == 1) {
        yAxis += kRodStep; // no upper limit
    } else {
        return true;
    }
    if (GameObject* rod = report_.get(*this, cranRod, "cranRod")) cranes::setLength(rod->transform(), yAxis);
    return true;
}

// The signs are the reverse of `cranes::stepRope`: here -1 shortens and +1 lengthens, so that
// function cannot stand in without negating the command.
void MobileCran::workRope() {
    if (DownUpStat == -1) {
        if (yAxis1 <= kRopeShortest) return;
        yAxis1 -= kRopeStep;
    } else if (DownUpStat == 1) {
        // Blocks lowering only; raising works as before. The flag clears two seconds after the
        // first blocked step.
        if (stopMove) {
            startRoutine(WaitToTrue());
            return;
        }
        // The last step may pass the limit: 1.03 becomes 1.04, and the next call returns.
        if (yAxis1 >= kRopeLongest) return;
        yAxis1 += kRopeStep;
    } else {
        return;
    }
    if (GameObject* r = report_.get(*this, rope, "rope")) cranes::setLength(r->transform(), yAxis1);
}

void MobileCran::workingSound() {
    AudioSource* source = audBody.get();
    if (!source) return;
    // Commands count, not motion, so the sound goes on while a part is held at its limit.
    const bool working = cranes::moving(StateBody) || cranes::moving(StateLBow) || cranes::moving(DownUpStat);
    // Acting only on a change keeps `play` from restarting the clip in every frame.
    if (working == source->isPlaying()) return;
    if (!working) {
        source->stop();
        return;
    }
    if (!bodyClip.empty()) source->clip = bodyClip;
    source->loop = true;
    source->play();
}

void MobileCran::triggerEntered(Collider& other) {
    if (other.object().name() != kDestroyerName) return;
    if (GameManager* gm = manager()) gm->GameOver();
}

// Callers must test the result, which is null without a GameManager.
GameManager* MobileCran::manager() {
    GameManager* gm = runtime().findObjectOfType<GameManager>();
    if (!gm) report_.say(*this, "MobileCran: the scene has no GameManager");
    return gm;
}

// Its name says what it waits for: stopMove turning back to clear.
Routine MobileCran::WaitToTrue() {
    co_await wait(kStopMoveSeconds);
    stopMove = false;
}

void MobileCran::DownPointerDown() {
    DownUpStat = 1;
    moveDown = true;
}
void MobileCran::DownPointerUp() {
    // Either release clears the shared command, so with both buttons held, letting go of one stops
    // the rope.
    DownUpStat = 0;
    moveDown = false;
}
void MobileCran::UpPointerDown() {
    DownUpStat = -1;
    moveUp = true;
}
void MobileCran::UpPointerUp() {
    DownUpStat = 0;
    moveUp = false;
}

DIG_REGISTER_TYPE(MobileCran, t) {
    t.field("body", &MobileCran::body);
    t.optionalField("lBow", &MobileCran::lBow);
    t.field("minBody", &MobileCran::minBody);
    t.field("maxBody", &MobileCran::maxBody);
    t.field("minLBow", &MobileCran::minLBow);
    t.field("maxLBow", &MobileCran::maxLBow);
    t.field("StateBody", &MobileCran::StateBody);
    t.field("StateLBow", &MobileCran::StateLBow);
    t.field("DownUpStat", &MobileCran::DownUpStat);
    t.field("cranRod", &MobileCran::cranRod);
    t.field("rope", &MobileCran::rope);
    t.field("hookParent", &MobileCran::hookParent);
    t.field("hook", &MobileCran::hook);
    t.field("magnet", &MobileCran::magnet);
    t.field("position", &MobileCran::position);
    t.optionalField("cranPosition", &MobileCran::cranPosition);
    t.field("rainParitcles", &MobileCran::rainParitcles);
    t.field("hookPosition", &MobileCran::hookPosition);
    t.field("bodyClip", &MobileCran::bodyClip);
    t.optionalField("audBody", &MobileCran::audBody);
    t.field("stopMove", &MobileCran::stopMove);
    t.field("SilencerParticles", &MobileCran::SilencerParticles);
    t.method("DownPointerDown", &MobileCran::DownPointerDown);
    t.method("DownPointerUp", &MobileCran::DownPointerUp);
    t.method("UpPointerDown", &MobileCran::UpPointerDown);
    t.method("UpPointerUp", &MobileCran::UpPointerUp);
}

} // namespace dig
