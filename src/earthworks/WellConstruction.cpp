/*
 * Builds the well as a chain in which each landing piece launches the next. A trigger entry calls
 * start, which resets the counters; ConstructionMagic then sends one copy to its slot, and the end
 * of that flight advances current and calls ConstructionMagic again. The chain ends in finish,
 * which reports to GameManager after a short delay, or breaks off without a report when the well,
 * the slot or the template is gone. The counters, temp and orgScale belong to the running chain,
 * and building guards them.
 */
#include "earthworks/WellConstruction.h"

#include <iterator>
#include <string>

#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/camera/WallClipGuard.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr const char* kWellTag = "Well";
constexpr const char* kMarkerTag = "Blinking";
constexpr const char* kStartedTag = "Untagged";
constexpr float kWallClipClosest = 40.0f; // metres: the camera keeps well back while the well grows
constexpr double kCompletionDelaySeconds = 0.1;

// Levels that end before the last piece, and after how many pieces.
struct EarlyEnd {
    int level;
    int pieces;
};
constexpr EarlyEnd kEarlyEnds[] = {{6, 176}, {7, 159}};

// Every piece that lands tocks on the builder's own source, stepping up a five-note scale so that the
// growing well plays a little tune.
constexpr const char* kWellLandClip = "pieceTock";
constexpr float kWellLandPitches[] = {1.0f, 1.125f, 1.25f, 1.5f, 1.6875f};
} // namespace

void WellConstruction::triggerEntered(Collider& other) {
    GameObject& well = other.object();
    runtime().log().write("Trigger entered with: " + well.name());
    // An entry while isAllow is false is dropped and not remembered, so the well has to enter
    // again later.
    if (!well.compareTag(kWellTag) || !isAllow) return;
    // One well at a time: a second structure arriving mid-build would run two chains over the same counters.
    if (building) {
        runtime().log().write("WellConstruction: already building " + (temp ? temp->name() : std::string("a well")));
        return;
    }
    start(well);
}

void WellConstruction::start(GameObject& well) {
    building = true;
    // Without its tag the well fails the test in triggerEntered, so entering again cannot build it
    // twice once building is false.
    well.setTag(kStartedTag);
    temp = &well;
    if (GameObject* marker = runtime().findWithTag(kMarkerTag)) marker->setActive(false);
    else runtime().log().write("WellConstruction: no active object tagged Blinking");
    // Counted before the first copy exists: each copy becomes a child of the well too, so a later
    // count would include pieces already placed.
    total = well.transform().childCount();
    current = 0;
    orgScale = transform().localScale();
    ConstructionMagic(0);
    turnCamera();
}

void WellConstruction::turnCamera() {
    const int level = Preferences::Instance()->Level();
    auto* rig = runtime().findObjectOfType<FreeLookRig>();
    if (!rig) {
        // Levels 5 and 6 turn their free-look camera to the well. Another level may watch it through a
        // camera of another kind, which has no wall-clip distance to set.
        if (level == 5 || level == 6) runtime().log().write("WellConstruction: the scene has no FreeLookRig");
        return;
    }
    if (level == 5) rig->setFollowTarget(level5NewCamTarget.get());
    else if (level == 6) rig->setFollowTarget(level6NewCamTarget.get());
    // This applies in every level whose scene has a FreeLookRig, not just in the two that change
    // the follow target.
    if (auto* guard = rig->getComponent<WallClipGuard>()) guard->closestDistance = kWallClipClosest;
    else runtime().log().write("WellConstruction: the camera rig has no WallClipGuard");
}

// Places piece n or ends the chain. Both callers pass the value of current, so n is also the
// number of pieces that have landed.
void WellConstruction::ConstructionMagic(int n) {
    if (n >= total) {
        if (auto* shape = getComponent<MeshRenderer>()) shape->setEnabled(false);
        else runtime().log().write("WellConstruction: no MeshRenderer on " + object().path());
        finish();
        return;
    }
    const int level = Preferences::Instance()->Level();
    // In level 7 pieces 0 to 158 are placed and the call with n = 159 ends here. A well with fewer
    // children ends through the test above instead.
    for (const EarlyEnd& e : kEarlyEnds)
        if (level == e.level && n >= e.pieces) {
            finish(); // the builder stays visible at its current size
            return;
        }
    GameObject* well = temp.get();
    GameObject* piece = placingPiece.get();
    Transform* slot = well ? well->transform().child(current) : nullptr;
    if (!slot || !piece) {
        runtime().log().write(piece ? "WellConstruction: the well structure lost its piece " + std::to_string(current)
                                    : "WellConstruction: placingPiece is not set");
        // Giving up does not complete the level, but it frees the builder for another tagged well.
        building = false;
        return;
    }
    TweenEngine& tweens = runtime().tweens();
    // Takes 1/total off what is left, so the builder shrinks ever more slowly and does not reach
    // zero: with total 4, a scale of 1 becomes 0.75, then 0.5625. The first test makes sure that
    // total is above 0 here.
    orgScale -= orgScale / static_cast<float>(total);
    tweens.scale(object(), orgScale, timeSpeed);

    const Transform& target = *slot;
    currentPos = target.position();
    currentRot = target.rotation();
    currentScale = target.localScale();

    // The copy starts at the builder but already has the slot's rotation, so only position and
    // scale need tweens.
    GameObject& copy = runtime().instantiate(*piece, transform().position(), currentRot);
    const auto* look = target.object().getComponent<MeshRenderer>();
    if (auto* shape = copy.getComponent<MeshRenderer>(); shape && look) {
        // The template supplies the object and the slot supplies the look, so one template serves
        // pieces of different shapes.
        shape->setMesh(look->mesh());
        shape->setMaterial(look->activeMaterial());
    } else {
        runtime().log().write("WellConstruction: " + (look ? copy.path() : target.object().path()) +
                              " has no MeshRenderer");
    }
    // currentScale is local to the well, so the copy joins the same parent before it grows to that
    // scale.
    copy.transform().setParent(&well->transform(), true);

    tweens.scaleAxis(copy, Axis::X, currentScale.x, timeSpeed);
    tweens.scaleAxis(copy, Axis::Y, currentScale.y, timeSpeed);
    tweens.scaleAxis(copy, Axis::Z, currentScale.z, timeSpeed);
    Ref<WellConstruction> self(this);
    // The flight may end after the builder is gone, hence the check of self. The landing sound
    // comes before current advances, because its pitch is chosen by the piece that just landed.
    tweens.move(copy, currentPos, timeSpeed).onComplete([self] {
        if (!self) return;
        self->pieceLanded();
        self->current += 1;
        self->ConstructionMagic(self->current);
    });
}

void WellConstruction::pieceLanded() {
    AudioSource* source = report_.ownSource(*this);
    if (!source) return;
    constexpr int steps = static_cast<int>(std::size(kWellLandPitches));
    // The scale repeats after its last note: piece 7 takes index 7 % 5 = 2, a pitch of 1.25.
    source->pitch = kWellLandPitches[current % steps];
    source->playOnce(kWellLandClip);
}

// Reached from both the full and the early end. The template is hidden only here, once no more
// copies are needed.
void WellConstruction::finish() {
    building = false;
    startRoutine(WaitForComplete());
    switchObject(*this, placingPiece, false, "placingPiece");
}

Routine WellConstruction::WaitForComplete() {
    co_await wait(kCompletionDelaySeconds);
    if (auto* gm = runtime().findObjectOfType<GameManager>()) gm->LevelComplete();
    else runtime().log().write("WellConstruction: the scene has no GameManager");
}

DIG_REGISTER_TYPE(WellConstruction, t) {
    t.field("placingPiece", &WellConstruction::placingPiece);
    t.field("level5NewCamTarget", &WellConstruction::level5NewCamTarget);
    t.field("level6NewCamTarget", &WellConstruction::level6NewCamTarget);
    t.field("isAllow", &WellConstruction::isAllow);
    t.field("timeSpeed", &WellConstruction::timeSpeed, {0, 3600});
}

} // namespace dig
