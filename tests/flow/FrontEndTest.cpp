/*
 * Walks through the screens before a level: consent, splash, main menu, level selection and the
 * sliding row of level buttons, plus the object that persists between scenes. Scenes come either
 * from short JSON files put in a build order or from objects made in code. Tests call the handlers
 * a button would call, then read stored preferences, the active scene, the log and the services.
 * Scene changes requested by a handler are checked after a further frame, whereas switchNow acts
 * at once.
 */
#include <gtest/gtest.h>

#include "flow/DontDestroyOnLoad.h"
#include "flow/FlowScenes.h"
#include "flow/LevelSelection.h"
#include "flow/MainMenuUI.h"
#include "flow/PrivacyPolicy.h"
#include "flow/SplashScene.h"
#include "flow/levelSelectionTriggers.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/ParentalGate.h"
#include "platform/services/WebAddresses.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Zone2D.h"

namespace dig {
namespace {

using test::TestRuntime;

// The gate's panel starts inactive and is named by its path from the scene's top, so the path and
// the child's name have to change together.
const char* kConsentScene = R"({"name": "Consent", "objects": [
    {"name": "Consent", "components": [{"type": "PrivacyPolicy"}]},
    {"name": "Addresses", "components": [{"type": "WebAddresses", "privacyPolicy": "https://example.org/privacy"}]},
    {"name": "Gate", "components": [{"type": "ParentalGate", "panel": "Gate/Panel"}],
     "children": [{"name": "Panel", "active": false}]}]})";

// The tests switch by position in this build order: 0 is the consent scene and 1 the splash, so
// inserting a scene in front shifts them.
struct FrontEnd : ::testing::Test {
    TestRuntime t;
    void SetUp() override {
        test::useScenes(t, {{"Consent", kConsentScene},
                            {"SplashScene", R"({"name": "SplashScene", "objects": [
                                {"name": "Splash", "components": [{"type": "SplashScene", "fill": "Bar"}]},
                                {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]})"},
                            {"MainMenu", test::emptyScene("MainMenu")},
                            {"LoadingScene", test::emptyScene("LoadingScene")}});
    }
    const std::string& scene() { return t.runtime().scenes().activeName(); }
};

TEST_F(FrontEnd, AFreshInstallShowsTheConsentAndAgreeingIsRememberedForLaterLaunches) {
    t.runtime().scenes().switchNow(0);
    t.seconds(1.0);
    EXPECT_EQ(scene(), "Consent");
    EXPECT_TRUE(t.scene().findPath("Consent")->activeSelf());
    t.scene().findPath("Consent")->getComponent<PrivacyPolicy>()->Agree();
    // The answer is stored during the call itself, while the change of scene shows up a frame
    // later.
    EXPECT_EQ(readStoredInt(kAgreedKey), 1);
    t.frames(1);
    EXPECT_EQ(scene(), "SplashScene");

    t.runtime().scenes().switchNow(0); // a later launch
    // Checked before a frame runs: with the answer stored, the consent object is already hidden
    // when the switch returns.
    EXPECT_FALSE(t.scene().findPath("Consent")->activeSelf());
    t.frames(1);
    EXPECT_EQ(scene(), "SplashScene");
}

TEST_F(FrontEnd, TheSplashFillsItsBarAndShowsTheMenuAfterTwoAndAHalfSeconds) {
    t.runtime().scenes().switchNow(1);
    // The bar is full at 2.05 s, yet the splash is still there at 2.45 s; the menu has to be up by
    // 2.65 s.
    t.seconds(2.05);
    EXPECT_FLOAT_EQ(t.scene().findPath("Bar")->getComponent<Image>()->fillAmount, 1.0f);
    t.seconds(0.4);
    EXPECT_EQ(scene(), "SplashScene");
    t.seconds(0.2); // the background load takes a few frames
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(FrontEnd, LinksOpenOnlyAfterTheGrownUpAnswersTheSum) {
    t.runtime().scenes().switchNow(0);
    t.frames(1);
    auto* gate = t.scene().findPath("Gate")->getComponent<ParentalGate>();
    t.scene().findPath("Consent")->getComponent<PrivacyPolicy>()->PrivacyBtn();
    EXPECT_TRUE(t.scene().findPath("Gate/Panel")->activeSelf());
    // Held by reference, so the later checks see requests made after this point.
    const WebPages& pages = t.runtime().service<WebPages>();

    const int right = gate->expectedAnswer();
    // Both bounds guarantee two digits, which the entry below depends on when it splits the number
    // into tens and units.
    ASSERT_GE(right, 10);
    ASSERT_LE(right, 18);
    // Stays within 10 to 18: an expected 18 becomes 17, and 12 becomes 13, so the wrong answer
    // also has two digits.
    const int wrong = right == 18 ? 17 : right + 1;
    // Tens go in first, so 13 is entered as 1 and then 3; the second digit completes the answer.
    gate->Digit(wrong / 10);
    gate->Digit(wrong % 10);
    EXPECT_TRUE(pages.requested().empty());
    EXPECT_TRUE(gate->asking()) << "a wrong answer asks a new sum";

    // The wrong answer replaced the sum, so the expected value must be read again.
    const int next = gate->expectedAnswer();
    gate->Digit(next / 10);
    gate->Digit(next % 10);
    ASSERT_EQ(pages.requested().size(), 1u);
    EXPECT_EQ(pages.requested()[0], "https://example.org/privacy");
    EXPECT_TRUE(t.log().contains("web page: https://example.org/privacy")) << "headless runs only log it";
    EXPECT_FALSE(t.scene().findPath("Gate/Panel")->activeSelf());

    t.scene().findPath("Consent")->getComponent<PrivacyPolicy>()->PrivacyBtn();
    // Cancelling drops the pending link, and the number of requested pages stays at the one opened
    // before.
    gate->Cancel();
    EXPECT_FALSE(gate->asking());
    EXPECT_EQ(pages.requested().size(), 1u);
}

TEST(WebPageAddresses, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme may be in capitals, but a host has to follow the slashes, and a space, a line
    // break or a leading dash makes the address unopenable. The empty text is refused as well.
    const Case cases[] = {{"https://example.org/privacy", true},
                          {"HTTP://example.org", true},
                          {"http://", false},
                          {"https:///path", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://example.org/a b", false},
                          {"https://example.org/\n--help", false},
                          {"-https://example.org", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(WebPages::isOpenable(c.url), c.openable) << c.url;
    TestRuntime t;
    // The service applies the same rule itself: a refused address gives false and a log line.
    EXPECT_FALSE(t.runtime().service<WebPages>().open("file:///etc/passwd"));
    EXPECT_TRUE(t.log().contains("web page refused: only http and https addresses are opened"));
}

// The main menu scene made in code.
struct Menu : ::testing::Test {
    TestRuntime t;
    MainMenuUI* menu = nullptr;
    GameObject *main = nullptr, *levelPanel = nullptr, *exitPanel = nullptr;
    void SetUp() override {
        test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")}});
        main = &t.make("MainPanel");
        levelPanel = &t.make("LevelPanel");
        levelPanel->setActive(false);
        exitPanel = &t.make("ExitPanel");
        exitPanel->setActive(false);
        menu = &t.make("Menu").addComponent<MainMenuUI>();
        menu->MainMenu = main;
        menu->panelLevel = levelPanel;
        menu->exit_Panel = exitPanel;
        menu->BtnClickClip = "click";
        // The panels and the clip are set before this first frame, so the menu starts with its
        // references in place.
        t.frames(1);
    }
};

TEST_F(Menu, PlayOpensTheLevelSelectionWithAClick) {
    AdService& ads = t.runtime().service<AdService>();
    EXPECT_TRUE(ads.bannerShown(BannerCorner::TopLeft));
    EXPECT_TRUE(ads.bannerShown(BannerCorner::TopRight));
    // Stops the test here if there is no source, because the later lines dereference it.
    ASSERT_NE(menu->clickSource(), nullptr);
    menu->btn_Play();
    EXPECT_FALSE(main->activeSelf());
    EXPECT_TRUE(levelPanel->activeSelf());
    EXPECT_EQ(menu->clickSource()->playCount(), 1);
    EXPECT_EQ(menu->clickSource()->clip, "click");
}

TEST_F(Menu, TheExitPanelAsksFirstAndYesQuits) {
    AdService& ads = t.runtime().service<AdService>();
    menu->btn_Exit();
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_TRUE(ads.bannerShown(BannerCorner::BottomLeft));
    // Answering no takes back what the exit button did: the panel closes, the bottom banner goes
    // and the main panel is active.
    menu->btn_Exit_No();
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_TRUE(main->activeSelf());
    EXPECT_FALSE(ads.bannerShown(BannerCorner::BottomLeft));
    EXPECT_FALSE(t.runtime().quitRequested());
    menu->btn_Exit_Yes();
    EXPECT_TRUE(t.runtime().quitRequested());
}

TEST_F(Menu, FreePlayStoresLevelElevenWhateverIsUnlocked) {
    // Level 2 and unlock 3 differ from 11, so the test can tell that the chosen level changed and
    // the unlocked one did not.
    test::storeProgress(2, 3);
    menu->free();
    EXPECT_EQ(Preferences::Instance()->Level(), 11);
    EXPECT_EQ(Preferences::Instance()->LevelUnlock(), 3);
    EXPECT_EQ(menu->clickSource()->playCount(), 0) << "no click for free play";
    t.frames(1);
    EXPECT_EQ(t.runtime().scenes().activeName(), "LoadingScene");
}

TEST_F(Menu, LinksWithoutAGateInTheSceneAreNeverOpened) {
    // An address is supplied, which leaves the absent gate as the reason that the page is not
    // opened.
    t.make("Addresses").addComponent<WebAddresses>().ratePage = "https://example.org/rate";
    menu->btn_RateUs();
    EXPECT_TRUE(t.log().contains("web page not opened: this screen has no parental gate"));
    EXPECT_TRUE(t.runtime().service<WebPages>().requested().empty());
}

// A level selection of `count` buttons, each with a "lock" child.
struct Selection {
    TestRuntime t;
    LevelSelection* selection = nullptr;
    std::vector<Button*> buttons;
    // The default of twelve buttons leaves some locked in both cases of the test below, with 1 and
    // with 10 levels unlocked.
    explicit Selection(int unlock, int count = 12) {
        test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")}});
        test::storeProgress(1, unlock);
        // The selection's click is played through the menu's source, so a menu has to exist in the
        // scene.
        t.make("Menu").addComponent<MainMenuUI>();
        GameObject& panel = t.make("LevelPanel");
        for (int n = 1; n <= count; ++n) {
            GameObject& b = t.make("Level" + std::to_string(n), &panel);
            t.make("Label", &b);
            t.make("Side", &b);
            t.make("lock", &b);
            buttons.push_back(&b.addComponent<Button>());
        }
        selection = &panel.addComponent<LevelSelection>();
        // Filled in level order before the first frame; position j in the list stands for level j
        // + 1.
        for (Button* b : buttons) selection->levels.emplace_back(b);
        t.frames(1);
    }
};

TEST(LevelChoice, OnlyUnlockedLevelsCanBePressedAndShowNoLock) {
    for (int unlock : {1, 10}) {
        Selection s(unlock);
        EXPECT_TRUE(s.t.log().contains(std::to_string(unlock)));
        for (size_t j = 0; j < s.buttons.size(); ++j) {
            // Positions count from 0 and levels from 1: with 10 unlocked, positions 0 to 9 are
            // open and position 10, level 11, is locked.
            const bool open = static_cast<int>(j) < unlock;
            EXPECT_EQ(s.buttons[j]->enabled(), open) << "unlock " << unlock << " button " << j;
            EXPECT_EQ(s.buttons[j]->transform().find("lock")->object().activeSelf(), !open);
        }
    }
}

TEST(LevelChoice, ALevelButtonStoresItsLevelAndLoadsTheLoadingScreen) {
    Selection s(10);
    // The argument is the level number itself, not a position in the list, and is stored
    // unchanged.
    s.selection->btnSelectLevel(4);
    EXPECT_EQ(Preferences::Instance()->Level(), 4);
    EXPECT_EQ(s.t.runtime().findObjectOfType<MainMenuUI>()->clickSource()->playCount(), 1);
    s.t.frames(1);
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene");
}

// The three zones along the row and one level button that slides between them.
struct SlidingRowScene {
    TestRuntime t;
    GameObject* button = nullptr;
    RectTransform* place = nullptr;
    Button* press = nullptr;
    SlidingRowScene() {
        // The first pair fixes the element type, and the other braces are converted to it.
        // Measured from their centres, the zones reach 50 units to either side and the button 110,
        // so a button at 0 ends at 110, well short of the right zone's edge at 250.
        for (auto [name, x] : {std::pair{"leftTrigger", -300.0f}, {"centerTrigger", 0.0f}, {"rightTrigger", 300.0f}}) {
            GameObject& zone = t.make(name);
            auto& r = zone.addComponent<RectTransform>();
            r.anchoredPosition = {x, 0};
            r.sizeDelta = {100, 100};
            zone.addComponent<Zone2D>().isTrigger = true;
            zone.addComponent<levelSelectionTriggers>();
        }
        button = &t.make("Level2");
        // The zones change a button only when it carries this tag; without it they just log its
        // name.
        button->setTag("btn");
        place = &button->addComponent<RectTransform>();
        place->sizeDelta = {220, 220};
        place->anchoredPosition = {900, 0}; // off every zone
        button->addComponent<Zone2D>();
        press = &button->addComponent<Button>();
        t.make("Label", button);
        // Must stay the second child, because sideShown looks it up by index 1.
        t.make("Side", button);
        t.frames(1);
    }
    void slideTo(float x) {
        place->anchoredPosition.x = x;
        t.frames(2); // the zone hears it after the frame; the zero-length scale tweens land at the next
    }
    [[nodiscard]] bool sideShown() const { return button->transform().child(1)->object().activeSelf(); }
};

TEST(SlidingLevelRow, ButtonsInTheCentreAreFullSizeAndPressableAndAtTheSidesSmallAndNot) {
    SlidingRowScene s;
    s.slideTo(0);
    EXPECT_EQ(s.button->transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_FALSE(s.sideShown());
    EXPECT_TRUE(s.press->interactable);
    EXPECT_EQ(s.t.log().count("Level2"), 2) << "the centre zone names the button twice";

    // A side zone shrinks the button unevenly, to 0.8 in width and 0.9 in height, and shows the
    // side child again.
    s.slideTo(-300);
    EXPECT_NEAR(s.button->transform().localScale().x, 0.8f, 1e-6f);
    EXPECT_NEAR(s.button->transform().localScale().y, 0.9f, 1e-6f);
    EXPECT_TRUE(s.sideShown());
    EXPECT_FALSE(s.press->interactable);

    s.slideTo(300);
    EXPECT_FALSE(s.press->interactable) << "the right side too";
    // Returning to the centre shows that the side zones' effect is undone and not permanent.
    s.slideTo(0);
    EXPECT_TRUE(s.press->interactable);
}

TEST(SlidingLevelRow, ALockedButtonStaysUnpressableInTheCentre) {
    SlidingRowScene s;
    // Locking uses the enabled flag, which the zones leave alone. The centre still sets
    // interactable, but input is accepted only when both are true.
    s.press->setEnabled(false);
    s.slideTo(0);
    EXPECT_TRUE(s.press->interactable);
    EXPECT_FALSE(s.press->acceptsInput());
}

TEST(SlidingLevelRow, ObjectsThatAreNotLevelButtonsAreOnlyNamed) {
    SlidingRowScene s;
    s.button->setTag("Untagged");
    // Set to false first, because the centre zone would turn it to true if it treated this object
    // as a level button.
    s.press->interactable = false;
    s.slideTo(0);
    // One line here against two for a tagged button: the second naming belongs to the handling
    // that is skipped.
    EXPECT_EQ(s.t.log().count("Level2"), 1);
    EXPECT_FALSE(s.press->interactable);
    EXPECT_TRUE(s.sideShown());
}

TEST(Persistence, OnlyTheFirstPersistentObjectOfTheRunSurvives) {
    TestRuntime t;
    const std::string menu = R"({"name": "Menu", "objects": [
        {"name": "Music", "components": [{"type": "DontDestroyOnLoad"}]}]})";
    test::useScenes(t, {{"Menu", menu}, {"Other", test::emptyScene("Other")}});
    t.runtime().scenes().switchNow(0);
    EXPECT_TRUE(t.log().contains("Dont destroy : Music"));
    EXPECT_TRUE(DontDestroyOnLoad::isCreated(t.runtime()));
    t.runtime().scenes().switchNow(1);
    // The object has moved to the persistent scene, which a switch does not unload.
    ASSERT_NE(t.runtime().persistentScene().findPath("Music"), nullptr) << "it outlives the switch";

    t.runtime().scenes().switchNow(0); // the same object's scene again
    // The newcomer logs its line too before it is removed, hence two lines for one survivor.
    EXPECT_EQ(t.log().count("Dont destroy : Music"), 2);
    // The duplicate is looked for after a frame, which gives its removal time to take effect.
    t.frames(1);
    EXPECT_EQ(t.scene().findPath("Music"), nullptr) << "the second one is gone";
    EXPECT_EQ(t.runtime().findObjectsOfType<DontDestroyOnLoad>().size(), 1u);
}

} // namespace
} // namespace dig
