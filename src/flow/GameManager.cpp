/*
 * Runs the course of a level: the opening fade, the completion and game-over sequences, and the
 * buttons that pause, replay, move on or leave. Gameplay code such as WellConstruction and
 * WaterFlow calls LevelComplete or GameOver, and each starts a routine that shows ads and a panel
 * and puts the controls away. isCompleted and isOver record the outcome and decide which panel may
 * appear. siteCanvases_ carries the level's canvases from completion to putControlsAway. The level
 * number passes between scenes through Preferences.
 */
#include "flow/GameManager.h"

#include <string>

#include "flow/LevelManager.h"
#include "flow/MissionUI.h"
#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/services/AdService.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/SpriteAnimator.h"

namespace dig {

namespace {
constexpr int kMoreLevelsFrom = 10;        // from this level on, completion offers more levels instead of Next
// Has to agree with BonusLevels::kLastNumberedLevel: with a higher cap, ordinary play alone would
// make BonusLevels::opened return true.
constexpr int kHighestUnlockByPlay = 10;   // completion raises the unlocked level to this at most
constexpr double kHideRootSeconds = 0.5;   // completion: until the level root goes
// Counted from the moment the level root goes, so the panel appears 3.5 s after LevelComplete.
constexpr double kPanelSeconds = 3.0;      // completion: particles until the panel
constexpr double kMenuCoverSeconds = 0.5;  // return to menu: cover until the load
constexpr float kFadeSeconds = 1.0f;
constexpr float kFadeHoldSeconds = 0.5f;
constexpr const char* kLoadingScene = "LoadingScene";
constexpr const char* kMenuScene = "mainMenu";

// The canvases inside a level (its site's own machine controls).
void addCanvases(GameObject& root, std::vector<Ref<GameObject>>& out) {
    for (Canvas* canvas : root.getComponentsInChildren<Canvas>(true))
        if (&canvas->object() != &root) out.emplace_back(&canvas->object());
}
} // namespace

void GameManager::started() {
    runtime().service<AdService>().hideBanner(BannerCorner::TopLeft);
    if (readStoredInt(kTutorialKey) == 1) chooseJoystickLook();
    levelselectioncheck = false;
    startFade();
    runtime().service<AudioSystem>().setPaused(false);
    // A manager set in the scene is kept; the search is only a fallback.
    if (!levelManager) levelManager = runtime().findObjectOfType<LevelManager>();
}

// Picks the joystick picture by level. The four groups do not overlap, so the order of the tests
// does not matter; level 2 and levels from 12 up match none and return early.
void GameManager::chooseJoystickLook() {
    const int level = Preferences::Instance()->Level();
    const bool simple = level == 3 || level == 4 || level == 6 || level == 7 || level == 9;
    const bool hand = level == 1 || level == 10;
    const bool off = level == 8 || level == 11;
    const bool grapple = level == 5;
    if (!simple && !hand && !off && !grapple) return; // the scene's own look
    GameObject* base = execBase.get();
    if (!base) {
        reportUnset(*this, "execBase");
        return;
    }
    auto* animator = base->getComponentInChildren<SpriteAnimator>(true);
    if (!animator) {
        runtime().log().write("GameManager: execBase has no sprite animator");
        return;
    }
    // The off group disables the animator and leaves its sprite alone; the other groups swap the
    // sprite and leave the enabled state alone.
    if (off) animator->setEnabled(false);
    else animator->sprite = simple ? simpleSprite : hand ? handSprite : graapleSprite;
}

// Uncovers the level: black at once, held for 0.5 s, then cleared over 1 s, so the image is
// switched off after 1.5 s.
void GameManager::startFade() {
    Image* image = blkScreen.get();
    if (!image) {
        reportUnset(*this, "blkScreen");
        return;
    }
    TweenEngine& tweens = runtime().tweens();
    tweens.fade(*image, 1.0f, 0.0f);
    image->object().setActive(true);
    // The callback holds a Ref because the image's object may be gone by the time the fade ends.
    Ref<GameObject> cover(&image->object());
    tweens.fade(*image, 0.0f, kFadeSeconds).delay(kFadeHoldSeconds).ease(Ease::Linear).onComplete([cover] {
        if (cover) cover->setActive(false);
    });
}

// Covers the screen and clears it again: fully black at 1 s, held until 1.5 s, clear at 2.5 s. The
// second fade starts in the callback of the first, so the two never work on the alpha at once.
void GameManager::blackScreen() {
    Image* image = blkScreen.get();
    if (!image) {
        reportUnset(*this, "blkScreen");
        return;
    }
    TweenEngine& tweens = runtime().tweens();
    // Transparent before it becomes active; otherwise the alpha left by the last fade would show
    // for a moment.
    tweens.fade(*image, 0.0f, 0.0f);
    image->object().setActive(true);
    Ref<Image> cover(image);
    tweens.fade(*image, 1.0f, kFadeSeconds).ease(Ease::Linear).onComplete([cover, &tweens] {
        if (!cover) return;
        Ref<GameObject> object(&cover->object());
        tweens.fade(*cover, 0.0f, kFadeSeconds).delay(kFadeHoldSeconds).ease(Ease::Linear).onComplete([object] {
            if (object) object->setActive(false);
        });
    });
}

void GameManager::LevelComplete() {
    if (!levelselectioncheck) {
        levelselectioncheck = true;
        // Set at once and not after the waits in completion, so a GameOver call in the seconds
        // before the panel appears does not bring up the game-over panel.
        isCompleted = true;
        auto prefs = Preferences::Instance();
        // moreLevels carries the BonusLevels component, whose switchedOn raises the unlocked level
        // beyond the cap used below.
        if (prefs->Level() >= kMoreLevelsFrom) {
            switchObject(*this, nextButton, false, "nextButton");
            switchObject(*this, moreLevels, true, "moreLevels");
        }
        Log& log = runtime().log();
        log.write("levelcomplete");
        log.write(std::to_string(prefs->LevelUnlock()));
        log.write(std::to_string(prefs->Level()));
        // Only the newest unlocked level opens another: level 4 with 4 unlocked gives 5, while
        // replaying level 4 with 5 unlocked changes nothing. Level 10 with 10 unlocked stays at 10
        // because of the cap.
        if (prefs->Level() == prefs->LevelUnlock() && prefs->LevelUnlock() < kHighestUnlockByPlay) {
            log.write("prefs");
            prefs->LevelUnlock(prefs->LevelUnlock() + 1);
        }
    }
    switchObject(*this, explosions, true, "explosions");
    startRoutine(completion());
}

Routine GameManager::completion() {
    co_await wait(kHideRootSeconds);
    if (LevelManager* levels = levelManager.get()) {
        if (GameObject* root = levels->levelRoot(Preferences::Instance()->Level())) {
            // Collected before the first child leaves the root: canvases under that child stay
            // visible, and a later search from the root would miss them.
            addCanvases(*root, siteCanvases_);
            // The first child stays in view: it leaves the root before the root goes dark.
            if (Transform* first = root->transform().child(0)) first->setParent(nullptr, true);
            root->setActive(false);
        }
    } else {
        reportUnset(*this, "levelManager");
    }
    if (ParticleSystem* particles = congratsParticles.get()) particles->object().setActive(true);
    else reportUnset(*this, "congratsParticles");
    co_await wait(kPanelSeconds);
    AdService& ads = runtime().service<AdService>();
    ads.showInterstitial();
    ads.showBanner(BannerCorner::TopLeft);
    ads.showBanner(BannerCorner::BottomLeft);
    // Comes before the panel is shown, so the controls are gone and an open briefing is closed by
    // the time it appears.
    putControlsAway(true);
    switchObject(*this, pnLevelComplete, true, "pnLevelComplete");
}

// Switches off the level's canvases and the play controls. With keepBars, parts of pnGamePlay that
// take no input stay visible; without it, the whole panel goes.
void GameManager::putControlsAway(bool keepBars) {
    // After a completion the list is normally filled already. On a game over it is still empty, so
    // the canvases are gathered here, including those of the tutorial object if it is active.
    if (siteCanvases_.empty())
        if (LevelManager* levels = levelManager.get()) {
            if (GameObject* root = levels->levelRoot(Preferences::Instance()->Level())) addCanvases(*root, siteCanvases_);
            if (GameObject* practice = levels->tutorial.get(); practice && practice->activeInHierarchy())
                addCanvases(*practice, siteCanvases_);
        }
    for (const Ref<GameObject>& canvas : siteCanvases_)
        if (GameObject* o = canvas.get()) o->setActive(false);
    if (!keepBars) {
        switchObject(*this, pnGamePlay, false, "pnGamePlay");
    } else if (GameObject* play = pnGamePlay.get()) {
        // The full bars stay in view under the completion panel; whatever takes a finger goes.
        for (Transform* child : play->transform().children())
            if (child->object().getComponentInChildren<PointerReceiver>(true)) child->object().setActive(false);
    } else {
        reportUnset(*this, "pnGamePlay");
    }
    if (MissionUI* briefing = mUI.get()) briefing->btnCloseBriefing(); // one left open would cover the panel
}

void GameManager::GameOver() {
    // Several tagged objects may fall into the water one after another; only the first call
    // counts.
    if (isOver) return;
    isOver = true;
    runtime().log().write("Game Over Fun");
    // A completed level keeps its completion panel.
    if (!isCompleted) startRoutine(gameOverRoutine());
}

Routine GameManager::gameOverRoutine() {
    AdService& ads = runtime().service<AdService>();
    ads.showInterstitial();
    ads.showBanner(BannerCorner::TopLeft);
    ads.showBanner(BannerCorner::BottomLeft);
    co_await wait(0.0);
    switchObject(*this, pnGameOver, true, "pnGameOver");
    // Game over does not keep the bars, so pnGamePlay is hidden entirely.
    putControlsAway(false);
}

// Moves the stored level on by one and loads the loading scene.
void GameManager::btn_Next() {
    runtime().time().setTimeScale(1.0f);
    auto prefs = Preferences::Instance();
    if (LevelManager* levels = levelManager.get()) {
        // The number of entries in Levels is the upper limit: with 10 entries, level 9 becomes 10,
        // while level 10 stays and is loaded again.
        if (prefs->Level() < static_cast<int>(levels->Levels.size())) prefs->Level(prefs->Level() + 1);
    } else {
        reportUnset(*this, "levelManager");
    }
    runtime().scenes().load(kLoadingScene);
    runtime().service<AdService>().hideBanner(BannerCorner::BottomLeft);
}

// The stored level is left unchanged, so the loading scene is entered with the same level as
// before.
void GameManager::btn_Replay() {
    runtime().service<AdService>().hideBanner(BannerCorner::BottomLeft);
    runtime().scenes().load(kLoadingScene);
}

void GameManager::btn_MainMenu() {
    startRoutine(returnToMenu());
    runtime().service<AdService>().hideBanner(BannerCorner::BottomLeft);
}

// The cover panel goes up first and hides the scene for the half second before the menu load.
Routine GameManager::returnToMenu() {
    switchObject(*this, pnPleaseWait, true, "pnPleaseWait");
    // Reset before the wait, so neither the delay nor the menu runs under a changed time scale.
    runtime().time().setTimeScale(1.0f);
    co_await wait(kMenuCoverSeconds);
    runtime().scenes().load(kMenuScene);
}

void GameManager::btn_pause() {
    AdService& ads = runtime().service<AdService>();
    ads.showInterstitial();
    ads.showBanner(BannerCorner::TopLeft);
    ads.showBanner(BannerCorner::BottomLeft);
    if (isCompleted) return; // the completion panel stays as it is
    switchObject(*this, pnGamePlay, false, "pnGamePlay");
    switchObject(*this, pnPause, true, "pnPause");
}

// Reverses the panel swap of btn_pause and hides the two banners it showed.
void GameManager::btn_resume() {
    runtime().time().setTimeScale(1.0f);
    switchObject(*this, pnGamePlay, true, "pnGamePlay");
    AdService& ads = runtime().service<AdService>();
    ads.hideBanner(BannerCorner::TopLeft);
    ads.hideBanner(BannerCorner::BottomLeft);
    switchObject(*this, pnPause, false, "pnPause");
    if (auto* listener = runtime().findObjectOfType<AudioListener>()) listener->setEnabled(true);
    else runtime().log().write("GameManager: the scene has no audio listener");
}

void GameManager::playClick() {
    if (AudioSource* source = audioSource.get()) source->playOnce(buttonClick);
    else reportUnset(*this, "audioSource");
}

void GameManager::btn_moreFun() { playClick(); }
void GameManager::btn_rate_Now() { playClick(); }

DIG_REGISTER_TYPE(GameManager, t) {
    t.field("mUI", &GameManager::mUI);
    t.field("explosions", &GameManager::explosions);
    t.field("execBase", &GameManager::execBase);
    t.field("driveControls", &GameManager::driveControls);
    t.field("pnLevelComplete", &GameManager::pnLevelComplete);
    t.field("pnGamePlay", &GameManager::pnGamePlay);
    t.field("pnGameOver", &GameManager::pnGameOver);
    t.field("pnPause", &GameManager::pnPause);
    t.field("nextButton", &GameManager::nextButton);
    t.field("moreLevels", &GameManager::moreLevels);
    t.field("pnPleaseWait", &GameManager::pnPleaseWait);
    t.field("btnReplay", &GameManager::btnReplay);
    t.field("btns", &GameManager::btns);
    t.field("levelManager", &GameManager::levelManager);
    t.field("buttonClick", &GameManager::buttonClick);
    t.field("levelCompletSound", &GameManager::levelCompletSound);
    t.field("audioSource", &GameManager::audioSource);
    t.field("blkScreen", &GameManager::blkScreen);
    t.field("handSprite", &GameManager::handSprite);
    t.field("graapleSprite", &GameManager::graapleSprite);
    t.field("simpleSprite", &GameManager::simpleSprite);
    t.field("congratsParticles", &GameManager::congratsParticles);
    // Only these methods are registered by name. The routines are not, and run through the method
    // that starts each: completion from LevelComplete, gameOverRoutine from GameOver and
    // returnToMenu from btn_MainMenu.
    t.method("LevelComplete", &GameManager::LevelComplete);
    t.method("GameOver", &GameManager::GameOver);
    t.method("blackScreen", &GameManager::blackScreen);
    t.method("btn_Next", &GameManager::btn_Next);
    t.method("btn_Replay", &GameManager::btn_Replay);
    t.method("btn_MainMenu", &GameManager::btn_MainMenu);
    t.method("btn_pause", &GameManager::btn_pause);
    t.method("btn_resume", &GameManager::btn_resume);
    t.method("btn_moreFun", &GameManager::btn_moreFun);
    t.method("btn_rate_Now", &GameManager::btn_rate_Now);
}

} // namespace dig
