/*
 * Unfolds a pump's boom through a chain of tweens, then starts the pour and counts the places
 * filled. StartFilling begins at section 0, and each tween's completion asks unfold() for the next
 * section until the index runs past the last pose, which is the signal to switch on the controls
 * and particles and to schedule the detector. Turning the base is independent of that chain: the
 * button callbacks only set flags, and frame() turns them into rotation. MissionDone is called
 * from outside and keeps the running count that completes the level.
 */
#include "lifting/PumpFiller.h"

#include <array>
#include <utility>

#include "flow/GameManager.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "lifting/VehicleSwitch.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr int kSelfStartLevel = 9;
constexpr float kBlinkingDelaySeconds = 10.0f;
constexpr float kForLevel9DelaySeconds = 1.5f;
constexpr float kSectionSeconds = 5.0f;
constexpr float kDetectorDelaySeconds = 2.0f;
constexpr int kPlacesToFill = 3;

// Each section's unfolded pose (local Euler degrees), in the order they unfold.
constexpr std::array<glm::vec3, 5> kUnfolded = {glm::vec3{0.0f, 0.0f, -54.0f}, glm::vec3{0.0f, 0.0f, -160.0f},
                                                glm::vec3{0.0f, 0.0f, -160.0f}, glm::vec3{0.0f, 0.0f, 126.0f},
                                                glm::vec3{0.0f, 0.0f, -70.0f}};
} // namespace

void PumpFiller::started() {
    switchObject(*this, controlsParent, true, "controlsParent");
    // The wait is split into two named calls: Blinking only schedules ForLevel9, which shows the
    // panel again and moves the camera.
    if (Preferences::Instance()->Level() == kSelfStartLevel) callLater("Blinking", kBlinkingDelaySeconds);
}

void PumpFiller::Blinking() {
    callLater("ForLevel9", kForLevel9DelaySeconds);
}

void PumpFiller::ForLevel9() {
    switchObject(*this, controlsParent, true, "controlsParent");
    // The camera is anchored to part2, the section that unfolds last.
    vehicles::followWithCamera(*this, report_.get(*this, part2, "part2"));
}

// With both buttons held, right wins.
void PumpFiller::frame() {
    if (!moveRigh && !moveLeft) return;
    GameObject* table = report_.get(*this, basePart, "basePart");
    if (!table) return;
    // Right turns by a negative angle about y. At the default 10 degrees per second, a frame of
    // 0.02 s turns the table by 0.2 degrees.
    const float degrees = (moveRigh ? -rotateSpeed : rotateSpeed) * runtime().time().deltaTime();
    table->transform().rotate({0.0f, degrees, 0.0f}, Space::Self);
}

void PumpFiller::StartFilling(GameObject* button) {
    if (button) button->setActive(false);
    unfold(0);
}

void PumpFiller::unfold(size_t section) {
    // This list runs parallel to kUnfolded: index 0 pairs part6 with -54 degrees and index 4 pairs
    // part2 with -70. Reordering one means reordering the other.
    const std::pair<const Ref<GameObject>*, const char*> sections[] = {
        {&part6, "part6"}, {&part5, "part5"}, {&part4, "part4"}, {&part3, "part3"}, {&part2, "part2"}};
    // Index 5 is one past the last pose, reached when the fifth tween completes, 25 s after the
    // start. This test has to come before the lookups below, which would read beyond both arrays.
    if (section == kUnfolded.size()) {
        runtime().log().write("Start Now");
        switchObject(*this, controls, true, "controls");
        switchObject(*this, fillingParticles, true, "fillingParticles");
        callLater("CommingUp", kDetectorDelaySeconds);
        return;
    }
    GameObject* part = report_.get(*this, *sections[section].first, sections[section].second);
    // A missing section ends the chain here, so the later sections stay folded and the pour does
    // not start.
    if (!part) return;
    // The tween can outlast the pump, so the callback goes through a Ref and does nothing once the
    // pump is gone.
    Ref<PumpFiller> self(this);
    runtime().tweens().rotateLocal(*part, kUnfolded[section], kSectionSeconds).onComplete([self, section] {
        if (PumpFiller* p = self.get()) p->unfold(section + 1);
    });
}

void PumpFiller::CommingUp() {
    GameObject* detector = report_.get(*this, collectionDetector, "collectionDetector");
    if (!detector) return;
    // Only the collider is switched, not the object that carries it.
    if (auto* box = detector->getComponent<BoxCollider>())
        box->setEnabled(true);
    else
        report_.say(*this, "PumpFiller: collectionDetector has no BoxCollider");
}

void PumpFiller::MissionDone() {
    ++count;
    // The first and second calls stop here; the third makes `count` 3 and goes on.
    if (count < kPlacesToFill) return;
    if (GameManager* gm = runtime().findObjectOfType<GameManager>())
        gm->LevelComplete();
    else
        report_.say(*this, "PumpFiller: the scene has no GameManager");
}

// Each button has its own flag, so releasing one while the other is held leaves the table turning
// in the held direction.
void PumpFiller::DownPointerLeft() {
    moveLeft = true;
}
void PumpFiller::UpPointerLeft() {
    moveLeft = false;
}
void PumpFiller::DownPointerRight() {
    moveRigh = true;
}
void PumpFiller::UpPointerRight() {
    moveRigh = false;
}

DIG_REGISTER_TYPE(PumpFiller, t) {
    t.field("controls", &PumpFiller::controls);
    t.field("controlsParent", &PumpFiller::controlsParent);
    t.field("basePart", &PumpFiller::basePart);
    t.field("part6", &PumpFiller::part6);
    t.field("part5", &PumpFiller::part5);
    t.field("part4", &PumpFiller::part4);
    t.field("part3", &PumpFiller::part3);
    t.field("part2", &PumpFiller::part2);
    t.field("fillingParticles", &PumpFiller::fillingParticles);
    t.field("rotateSpeed", &PumpFiller::rotateSpeed, {-10000, 10000});
    t.field("collectionDetector", &PumpFiller::collectionDetector);
    t.method("StartFilling", &PumpFiller::StartFilling);
    t.method("MissionDone", &PumpFiller::MissionDone);
    t.method("DownPointerLeft", &PumpFiller::DownPointerLeft);
    t.method("UpPointerLeft", &PumpFiller::UpPointerLeft);
    t.method("DownPointerRight", &PumpFiller::DownPointerRight);
    t.method("UpPointerRight", &PumpFiller::UpPointerRight);
    // callLater refers to these three by string, so renaming one means changing the string at its
    // call as well.
    t.method("Blinking", &PumpFiller::Blinking);
    t.method("ForLevel9", &PumpFiller::ForLevel9);
    t.method("CommingUp", &PumpFiller::CommingUp);
}

} // namespace dig
