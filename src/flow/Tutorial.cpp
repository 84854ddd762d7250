#include "flow/Tutorial.h"

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
constexpr const char* kLoadingScene = "LoadingScene";
} // namespace

void Tutorial::started() { showStep(true); }

void Tutorial::showStep(bool on) {
    if (GameObject* element = elementOf(*this, uiElements, i, "uiElements")) element->setActive(on);
    if (GameObject* hint = elementOf(*this, gesture, i, "gesture")) hint->setActive(on);
}

void Tutorial::Increment() {
    showStep(false);
    if (i < static_cast<int>(gesture.size()) - 1) {
        ++i;
    } else {
        runtime().log().write("load");
        writeStoredInt(kTutorialKey, 1);
        runtime().scenes().load(kLoadingScene);
    }
    showStep(true);
}

void Tutorial::Skip() {
    writeStoredInt(kTutorialKey, 1);
    runtime().scenes().load(kLoadingScene);
}

DIG_REGISTER_TYPE(Tutorial, t) {
    t.field("uiElements", &Tutorial::uiElements);
    t.field("gesture", &Tutorial::gesture);
    t.field("i", &Tutorial::i);
    t.method("Increment", &Tutorial::Increment);
    t.method("Skip", &Tutorial::Skip);
}

} // namespace dig
