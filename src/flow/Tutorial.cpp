/*
 * Walks through parallel lists with one shared index. Each frame compares the step's watched
 * object and axes with what was noted when the step began, and a match calls Increment(), which is
 * also registered for calls from the scene. Increment() swaps the visible step or, at the end,
 * stores the finished mark and asks for the loading scene. From then on frame() does nothing.
 */
#include "flow/Tutorial.h"

#include <cmath>
#include <sstream>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"

namespace dig {

namespace {
constexpr const char* kLoadingScene = "LoadingScene";
constexpr float kPushed = 0.5f; // an axis past half way is a real push, not a brushed stick
} // namespace

void Tutorial::started() { showStep(true); }

// Doing what the step shows finishes it, as a tap on its card does.
void Tutorial::frame() {
    if (leaving_) return;
    // Increment() can also run outside frame(), so a new step is noticed here by its number. The
    // initial -1 makes the first step get its setup too.
    if (watchedStep_ != i) {
        watchedStep_ = i;
        usedFor_ = 0.0f;
        const GameObject* watched = watchedObject();
        watchedShown_ = watched && watched->activeInHierarchy();
    }
    if (const GameObject* watched = watchedObject(); watched && watched->activeInHierarchy() != watchedShown_) {
        Increment();
        return;
    }
    // Time adds up across separate pushes within a step: with 0.8 s needed, 0.5 s and later 0.4 s
    // finish it.
    if (axisPushed()) usedFor_ += runtime().time().deltaTime();
    if (usedFor_ >= useSeconds) Increment();
}

bool Tutorial::axisPushed() const {
    // The list may be shorter than the number of steps; a step beyond its end watches no axis.
    if (i < 0 || i >= static_cast<int>(advanceAxes.size())) return false;
    const InputAxes& axes = runtime().service<InputAxes>();
    std::istringstream names(advanceAxes[static_cast<size_t>(i)]);
    for (std::string name; names >> name;)
        if (std::fabs(axes.axis(name)) > kPushed) return true;
    return false;
}

GameObject* Tutorial::watchedObject() const {
    if (i < 0 || i >= static_cast<int>(advanceOnChange.size())) return nullptr;
    return advanceOnChange[static_cast<size_t>(i)].get();
}

void Tutorial::showStep(bool on) {
    if (GameObject* element = elementOf(*this, uiElements, i, "uiElements")) element->setActive(on);
    if (GameObject* hint = elementOf(*this, gesture, i, "gesture")) hint->setActive(on);
}

void Tutorial::Increment() {
    showStep(false);
    // With three hints, index 0 and 1 move on and index 2 ends the tutorial. The cast to int
    // matters for an empty list: it gives -1 and ends at once, where an unsigned size would wrap
    // to a huge number.
    if (i < static_cast<int>(gesture.size()) - 1) {
        ++i;
    } else {
        runtime().log().write("load");
        writeStoredInt(kTutorialKey, 1);
        runtime().scenes().load(kLoadingScene);
        leaving_ = true;
    }
    // On the last step the index has not moved, so this brings back the step that was just hidden.
    showStep(true);
}

void Tutorial::Skip() {
    writeStoredInt(kTutorialKey, 1);
    runtime().scenes().load(kLoadingScene);
    leaving_ = true;
}

DIG_REGISTER_TYPE(Tutorial, t) {
    t.field("uiElements", &Tutorial::uiElements);
    t.field("gesture", &Tutorial::gesture);
    t.field("i", &Tutorial::i);
    t.field("advanceAxes", &Tutorial::advanceAxes);
    t.field("advanceOnChange", &Tutorial::advanceOnChange);
    t.field("useSeconds", &Tutorial::useSeconds);
    t.method("Increment", &Tutorial::Increment);
    t.method("Skip", &Tutorial::Skip);
}

} // namespace dig
