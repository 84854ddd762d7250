/*
 * Handles all three zones with one entry handler that tells them apart by the name of its own
 * object. An entry sets size, mark and pressability together, so the result does not depend on
 * where the button came from. Leaving a zone is not handled here, so a button keeps its look until
 * it enters another.
 */
#include "flow/levelSelectionTriggers.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"

namespace dig {

namespace {
constexpr const char* kButtonTag = "btn";
constexpr const char* kCentre = "centerTrigger";
constexpr const char* kLeft = "leftTrigger";
constexpr const char* kRight = "rightTrigger";
constexpr float kSideScaleX = 0.8f;
constexpr float kSideScaleY = 0.9f;
constexpr int kSideMarkChild = 1; // the child shown while the button is at a side
} // namespace

void levelSelectionTriggers::zoneEntered(GameObject& other) {
    Log& log = runtime().log();
    log.write(other.name());
    if (!other.compareTag(kButtonTag)) return;
    const std::string& zone = object().name();
    const bool centre = zone == kCentre;
    // The code below only asks whether this is the centre, so without this check a zone with any
    // other name would act as a side.
    if (!centre && zone != kLeft && zone != kRight) return;

    TweenEngine& tweens = runtime().tweens();
    tweens.scaleAxis(other, Axis::Y, centre ? 1.0f : kSideScaleY, 0.0f);
    tweens.scaleAxis(other, Axis::X, centre ? 1.0f : kSideScaleX, 0.0f);
    // A button lacking the mark or the Button component is logged and still gets the rest of the
    // change.
    if (Transform* mark = other.transform().child(kSideMarkChild)) mark->object().setActive(!centre);
    else log.write("levelSelectionTriggers: " + other.name() + " has no second child");
    if (auto* button = other.getComponent<Button>()) button->setInteractable(centre);
    else log.write("levelSelectionTriggers: " + other.name() + " has no button");
    if (centre) log.write(other.name());
}

DIG_REGISTER_TYPE(levelSelectionTriggers, t) {}

} // namespace dig
