/*
 * Runs the main menu's buttons. Most handlers play the click through PlaySound first, then switch
 * panels through switchObject, open a web page through openPage, or quit. The click source is made
 * in started, so a press handled before that is logged and stays silent but still does its work.
 * The exit confirmation brings its own banner: btn_Exit shows it and btn_Exit_No takes it down
 * again.
 */
#include "flow/MainMenuUI.h"

#include "flow/Preferences.h"
#include "flow/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/AdService.h"
#include "platform/services/AppExit.h"
#include "platform/services/ParentalGate.h"
#include "platform/services/WebAddresses.h"
#include "platform/ui/Canvas.h"

namespace dig {

namespace {
constexpr int kFreePlayLevel = 11;
constexpr const char* kLoadingScene = "LoadingScene";
} // namespace

void MainMenuUI::started() {
    AdService& ads = runtime().service<AdService>();
    ads.showBanner(BannerCorner::TopRight);
    ads.showBanner(BannerCorner::TopLeft);
    srcBtnClick = &object().addComponent<AudioSource>();
    // Whatever pause or time scale was in force before, the menu starts with audio running and
    // time at normal speed.
    runtime().service<AudioSystem>().setPaused(false);
    runtime().time().setTimeScale(1.0f);
}

// An unset MainMenu panel gives false, so PlaySound then falls back to the menu's own source.
bool MainMenuUI::pressesClick() const {
    const GameObject* panel = MainMenu.get();
    return panel && Canvas::pressSoundOf(*panel);
}

void MainMenuUI::PlaySound() {
    // Where the menu's canvas clicks on every press, the press that led here has clicked already: one
    // click per press, from one place, for the menu's buttons as for every other button.
    if (pressesClick()) return;
    AudioSource* source = srcBtnClick.get();
    if (!source) {
        runtime().log().write("MainMenuUI: the click source is not made yet");
        return;
    }
    // The clip is assigned on every press, so a changed BtnClickClip is heard from the next press
    // on.
    source->clip = BtnClickClip;
    source->play();
}

// The caller passes a pointer to a string member of WebAddresses, which keeps the lookup, the
// missing-object check and the gate in one place. btn_RateUs, for example, passes ratePage, and
// addresses->*page then reads that string from the object found in the scene.
void MainMenuUI::openPage(std::string WebAddresses::*page) {
    const auto* addresses = runtime().findObjectOfType<WebAddresses>();
    if (!addresses) {
        runtime().log().write("MainMenuUI: the scene has no web addresses");
        return;
    }
    ParentalGate::openThroughGate(*this, addresses->*page);
}

void MainMenuUI::btn_Play() {
    PlaySound();
    // The two switches are independent: an unset reference is logged by switchObject and the other
    // panel is still switched.
    switchObject(*this, MainMenu, false, "MainMenu");
    switchObject(*this, panelLevel, true, "panelLevel");
}

void MainMenuUI::btn_More_Fun() {
    PlaySound();
    openPage(&WebAddresses::developerPage);
}

void MainMenuUI::btn_RateUs() {
    PlaySound();
    openPage(&WebAddresses::ratePage);
}

void MainMenuUI::btn_Pricavy() { openPage(&WebAddresses::privacyPolicy); }

void MainMenuUI::btn_Settings() {}

void MainMenuUI::btn_Exit() {
    PlaySound();
    switchObject(*this, exit_Panel, true, "exit_Panel");
    // This banner joins the two top ones from started, which stay as they are.
    runtime().service<AdService>().showBanner(BannerCorner::BottomLeft);
}

void MainMenuUI::btn_Exit_Yes() {
    PlaySound();
    runtime().service<AppExit>().quit();
}

void MainMenuUI::btn_Exit_No() {
    PlaySound();
    switchObject(*this, exit_Panel, false, "exit_Panel");
    // btn_Exit leaves MainMenu on, so this matters only when something else has switched it off in
    // the meantime.
    switchObject(*this, MainMenu, true, "MainMenu");
    runtime().service<AdService>().hideBanner(BannerCorner::BottomLeft);
}

// The scene switch waits for the end of the frame, so the level is stored before the loading screen runs.
void MainMenuUI::free() {
    runtime().scenes().load(kLoadingScene);
    // The setter saves and flushes at once, so a later Preferences::Instance() reads level 11 from
    // the store.
    Preferences::Instance()->Level(kFreePlayLevel);
}

// Each string is the name a member is registered under, separate from its C++ identifier. Renaming
// a member in C++ leaves the registered name as it was unless the string is changed too.
DIG_REGISTER_TYPE(MainMenuUI, t) {
    t.field("BtnClickClip", &MainMenuUI::BtnClickClip);
    t.field("MainMenu", &MainMenuUI::MainMenu);
    t.field("panelLevel", &MainMenuUI::panelLevel);
    t.field("exit_Panel", &MainMenuUI::exit_Panel);
    t.field("settings_Panel", &MainMenuUI::settings_Panel);
    t.field("exit", &MainMenuUI::exit);
    t.field("btn1", &MainMenuUI::btn1);
    t.field("btn2", &MainMenuUI::btn2);
    t.method("btn_Play", &MainMenuUI::btn_Play);
    t.method("btn_More_Fun", &MainMenuUI::btn_More_Fun);
    t.method("btn_RateUs", &MainMenuUI::btn_RateUs);
    t.method("btn_Pricavy", &MainMenuUI::btn_Pricavy);
    t.method("btn_Settings", &MainMenuUI::btn_Settings);
    t.method("btn_Exit", &MainMenuUI::btn_Exit);
    t.method("btn_Exit_Yes", &MainMenuUI::btn_Exit_Yes);
    t.method("btn_Exit_No", &MainMenuUI::btn_Exit_No);
    t.method("free", &MainMenuUI::free);
    t.method("PlaySound", &MainMenuUI::PlaySound);
}

} // namespace dig
