/*
 * Opens the levels after kLastNumberedLevel by raising the unlocked level in Preferences, and
 * starts a chosen one through the loading scene. switchedOn does the raising and opened reads the
 * result back, so no instance of this class is needed to ask. The panel buttons change only what
 * is visible.
 */
#include "flow/BonusLevels.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"

namespace dig {

namespace {
constexpr const char* kBonusLoadingScene = "LoadingScene";
} // namespace

bool BonusLevels::opened() {
    // Completing a level in GameManager raises this value to 10 at most, so 11 or more means that
    // the bonus levels are open.
    return Preferences::Instance()->LevelUnlock() > kLastNumberedLevel;
}

// The button shows only on the completion panel of level 10 or later, so showing it means level 10 is done.
void BonusLevels::switchedOn() {
    auto prefs = Preferences::Instance();
    // The second test keeps a stored value from being lowered or written again: 10 becomes 13, and
    // at the next showing 13 >= 13 returns.
    if (prefs->Level() < kLastNumberedLevel || prefs->LevelUnlock() >= lastLevel) return;
    prefs->LevelUnlock(lastLevel);
    runtime().log().write("bonus levels open: " + std::to_string(firstLevel) + " to " +
                          std::to_string(lastLevel));
}

void BonusLevels::click() {
    // Its buttons sit on a canvas that clicks on every press: the press has clicked already.
    if (Canvas::pressSoundOf(object())) return;
    if (AudioSource* source = audioSource.get())
        source->playOnce(buttonClick);
    else
        reportUnset(*this, "audioSource");
}

void BonusLevels::btn_open() {
    click();
    switchObject(*this, panel, true, "panel");
}

void BonusLevels::btn_close() {
    click();
    switchObject(*this, panel, false, "panel");
}

void BonusLevels::btnPlayLevel(int levelNum) {
    // Checked before anything changes, so a wrong number leaves the time scale and the stored
    // level as they were.
    if (levelNum < firstLevel || levelNum > lastLevel) {
        runtime().log().write("BonusLevels: " + std::to_string(levelNum) + " is not a bonus level");
        return;
    }
    click();
    // Restored before leaving, so a changed time scale does not carry over into the next scene.
    runtime().time().setTimeScale(1.0f);
    Preferences::Instance()->Level(levelNum);
    runtime().service<AdService>().hideBanner(BannerCorner::BottomLeft);
    runtime().scenes().load(kBonusLoadingScene);
}

DIG_REGISTER_TYPE(BonusLevels, t) {
    t.field("panel", &BonusLevels::panel);
    t.field("firstLevel", &BonusLevels::firstLevel);
    t.field("lastLevel", &BonusLevels::lastLevel);
    t.field("buttonClick", &BonusLevels::buttonClick);
    t.field("audioSource", &BonusLevels::audioSource);
    t.method("btn_open", &BonusLevels::btn_open);
    t.method("btn_close", &BonusLevels::btn_close);
    t.method("btnPlayLevel", &BonusLevels::btnPlayLevel);
}

} // namespace dig
