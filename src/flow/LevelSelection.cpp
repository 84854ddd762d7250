/*
 * Opens the level buttons that the stored progress allows and turns a press into a scene load. The
 * work on the buttons is done once at start; after that the panel only reacts to presses. The
 * chosen level travels to the next scene through the preferences, not as an argument of the load.
 */
#include "flow/LevelSelection.h"

#include <string>

#include "flow/MainMenuUI.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Button.h"

namespace dig {

namespace {
constexpr const char* kLockChild = "lock";
constexpr const char* kLoadingScene = "LoadingScene";
} // namespace

void LevelSelection::started() {
    srcBtnClick = &object().addComponent<AudioSource>();
    // Put back to normal speed, so a scale set before this panel started does not carry over.
    runtime().time().setTimeScale(1.0f);
    const int unlocked = Preferences::Instance()->LevelUnlock();
    runtime().log().write(std::to_string(unlocked));
    for (size_t j = 0; j < levels.size(); ++j) {
        Button* button = levels[j].get();
        if (!button) {
            reportUnset(*this, "levels[" + std::to_string(j) + "]");
            continue;
        }
        // Element j is level j + 1, so with 3 unlocked, elements 0 to 2 are enabled. The signed
        // casts matter at 0 unlocked: the limit becomes -1 and every button is locked instead of
        // the subtraction wrapping.
        if (static_cast<long long>(j) > static_cast<long long>(unlocked) - 1) {
            button->setEnabled(false); // it ignores presses; its look stays as the scene made it
            continue;
        }
        button->setEnabled(true);
        // The padlock is only hidden here, so a locked button shows one only if the scene has it
        // switched on.
        if (Transform* lock = button->transform().find(kLockChild)) lock->object().setActive(false);
        else runtime().log().write("LevelSelection: " + button->object().name() + " has no child lock");
    }
}

void LevelSelection::PlaySound() {
    if (auto* menu = runtime().findObjectOfType<MainMenuUI>()) menu->PlaySound();
    else runtime().log().write("LevelSelection: the scene has no MainMenuUI");
}

void LevelSelection::btn_back() {
    PlaySound();
    switchObject(*this, mainMenu, true, "mainMenu");
    switchObject(*this, levelSelection, false, "levelSelection");
}

// The level is stored before the load is requested, so the scenes that follow read the new choice.
void LevelSelection::btnSelectLevel(int levelNum) {
    PlaySound();
    Preferences::Instance()->Level(levelNum);
    runtime().scenes().load(kLoadingScene);
}

DIG_REGISTER_TYPE(LevelSelection, t) {
    t.field("BtnClickClip", &LevelSelection::BtnClickClip);
    t.field("mainMenu", &LevelSelection::mainMenu);
    t.field("levelSelection", &LevelSelection::levelSelection);
    t.field("btnParent", &LevelSelection::btnParent);
    t.field("levels", &LevelSelection::levels);
    t.method("btn_back", &LevelSelection::btn_back);
    t.method("btnSelectLevel", &LevelSelection::btnSelectLevel);
    t.method("PlaySound", &LevelSelection::PlaySound);
}

} // namespace dig
