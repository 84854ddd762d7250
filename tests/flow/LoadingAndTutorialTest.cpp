/*
 * Plays the loading screen, the step tutorial and the typed opening conversation frame by frame in
 * a TestRuntime, and checks what they leave on screen, in the log and in the store. The loading
 * tests build their scene from JSON, while the others add components to objects made in code.
 * Fields are filled before the first frame, since the components act on them from that frame on. A
 * finished or skipped tutorial stores its flag and asks for the loading scene, which is active one
 * frame later.
 */
#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "flow/Loading.h"
#include "flow/Tutorial.h"
#include "flow/firstLevel.h"
#include "platform/ui/Text.h"

namespace dig {
namespace {

using test::TestRuntime;

// Image, fill and blackImage name other objects of this scene, and level names the scene to switch
// to. Black starts inactive, so a test can tell the moment the cover goes up.
const char* kLoadingScene = R"({"name": "LoadingScene", "objects": [
    {"name": "Loading", "components": [{"type": "Loading", "Image": "LoadBar", "fill": "TimeBar",
                                        "blackImage": "Black", "level": "Game"}]},
    {"name": "TimeBar", "components": [{"type": "Image", "fillAmount": 0.5}]},
    {"name": "LoadBar", "components": [{"type": "Image", "fillAmount": 0}]},
    {"name": "Black", "active": false, "components": [{"type": "Image"}]}]})";

TEST(LoadingScreen, AQuickLoadStillWaitsForTheNineSecondBarThenCoversAndSwitches) {
    TestRuntime t;
    test::useScenes(t, {{"LoadingScene", kLoadingScene}, {"Game", test::emptyScene("Game")}});
    t.runtime().scenes().switchNow(0);
    Image* loadBar = t.scene().findPath("LoadBar")->getComponent<Image>();
    Image* timeBar = t.scene().findPath("TimeBar")->getComponent<Image>();
    GameObject* black = t.scene().findPath("Black");
    // Stops the clock first, so the check after one frame shows that the loading screen itself
    // sets the scale back to 1.
    t.time().setTimeScale(0.0f);
    t.frames(1);
    EXPECT_FLOAT_EQ(t.time().timeScale(), 1.0f);
    EXPECT_EQ(test::adCalls(t.runtime(), "showInterstitial"), 1);

    // The load is ready within a second; the progress bar never shows values between 0.9 and 1.
    double coveredAt = -1.0;
    // The 12 s limit ends the loop if the switch never comes; it is expected at about 9.2 s.
    while (t.runtime().scenes().activeName() == "LoadingScene" && t.time().time() < 12.0) {
        const float shown = loadBar->fillAmount;
        EXPECT_FALSE(shown > 0.9f && shown < 1.0f) << shown;
        const double now = t.time().time();
        if (now > 1.0) {
            EXPECT_FLOAT_EQ(shown, 1.0f);
        }
        if (now < 8.9) {
            EXPECT_FALSE(black->activeSelf()) << "at " << now;
        }
        if (black->activeSelf() && coveredAt < 0) coveredAt = now;
        // A bar that fills over 9 s reads 4.5 / 9 = 0.5 here; the window's edges give 0.489 and
        // 0.511, inside the 0.02 tolerance.
        if (now > 4.4 && now < 4.6) {
            EXPECT_NEAR(timeBar->fillAmount, 0.5f, 0.02f);
        }
        t.frames(1);
    }
    EXPECT_EQ(t.runtime().scenes().activeName(), "Game");
    const double switchedAt = t.time().time();
    EXPECT_GE(coveredAt, 9.0);
    EXPECT_LT(coveredAt, 9.1);
    EXPECT_NEAR(switchedAt - coveredAt, 0.2, 0.05) << "the scene comes in 0.2 s after the cover";
}

TEST(LoadingScreen, AnUnknownSceneNameStaysOnTheLoadingScreenWithoutCrashing) {
    TestRuntime t;
    std::string scene = kLoadingScene;
    // The 6 is the length of the four-letter name with its two quotes.
    scene.replace(scene.find("\"Game\""), 6, "\"Nowhere\"");
    test::useScenes(t, {{"LoadingScene", scene}});
    t.runtime().scenes().switchNow(0);
    t.seconds(12.0);
    EXPECT_EQ(t.runtime().scenes().activeName(), "LoadingScene");
    EXPECT_TRUE(t.log().contains("scene not in build order: Nowhere"));
}

// A tutorial of `steps` steps, each an element and a gesture hint, all off.
struct TutorialScene {
    TestRuntime t;
    Tutorial* tutorial = nullptr;
    std::vector<GameObject*> elements, hints;
    explicit TutorialScene(int steps) {
        test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")}});
        tutorial = &t.make("Tutorial").addComponent<Tutorial>();
        for (int i = 0; i < steps; ++i) {
            elements.push_back(&t.make("Step" + std::to_string(i)));
            hints.push_back(&t.make("Hint" + std::to_string(i)));
            elements.back()->setActive(false);
            hints.back()->setActive(false);
            tutorial->uiElements.emplace_back(elements.back());
            tutorial->gesture.emplace_back(hints.back());
        }
        // The lists must be complete by now, because this frame starts the tutorial and shows step
        // 0.
        t.frames(1);
    }
    [[nodiscard]] bool shown(size_t step) const { return elements[step]->activeSelf() && hints[step]->activeSelf(); }
};

TEST(TutorialSteps, TheLastStepMarksTheTutorialDoneAndReloadsThroughTheLoadingScreen) {
    TutorialScene s(3);
    EXPECT_TRUE(s.shown(0));
    s.tutorial->Increment();
    EXPECT_FALSE(s.shown(0));
    EXPECT_TRUE(s.shown(1));
    s.tutorial->Increment();
    // Two increments from step 0 reach step 2, the last of three, and the flag is still unset
    // there; the next one stores it.
    EXPECT_EQ(readStoredInt(kTutorialKey), 0);
    s.tutorial->Increment();
    EXPECT_EQ(readStoredInt(kTutorialKey), 1);
    EXPECT_TRUE(s.t.log().contains("load"));
    EXPECT_TRUE(s.shown(2)) << "the last step shows again until the scene changes";
    // The index ends at 2 and not at 3, so it still points into the three-element lists.
    EXPECT_EQ(s.tutorial->i, 2);
    s.t.frames(1);
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene");
}

TEST(TutorialSteps, SkipStoresTheFlagAtOnceSoTheNextLoadPlaysTheStoredLevel) {
    TutorialScene s(3);
    s.tutorial->Skip();
    EXPECT_EQ(readStoredInt(kTutorialKey), 1);
    s.t.frames(1);
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene");

    test::storeProgress(2, 2, false);
    test::GameplayScene g(s.t);
    s.t.frames(1);
    EXPECT_TRUE(g.roots[1]->activeSelf());
}

TEST(TutorialSteps, AStartStepBeyondTheListIsLoggedNotACrash) {
    TestRuntime t;
    auto& tutorial = t.make("Tutorial").addComponent<Tutorial>();
    // uiElements stays empty and gesture gets one entry, so index 4 lies outside both lists.
    tutorial.i = 4;
    tutorial.gesture.emplace_back(&t.make("Hint"));
    t.frames(1);
    tutorial.Increment();
    EXPECT_TRUE(t.log().contains("Tutorial: uiElements has no element 4"));
}

TEST(OpeningConversation, TheStoryStartsToAppearAfterTwoSecondsAndIsTypedInTimeofAnim) {
    TestRuntime t;
    GameObject& panel = t.make("Conversation");
    panel.setActive(false);
    auto& words = t.make("Words").addComponent<Text>();
    words.text = "old";
    auto& talk = t.make("Talk").addComponent<firstLevel>();
    talk.conversationPenal1 = &panel;
    talk.ownerTxt = &words;
    talk.write = "Hello <b>digger</b>, let us build!";
    // With 2 s of waiting, 0.1 s of clearing and 4 s of typing, the text is complete near 6.1 s.
    // The waits below add up to 2.15 s (empty), 2.5 s (typing), 5.95 s (not finished) and 6.25 s
    // (finished).
    talk.timeofAnim = 4.0f;
    talk.start = true;
    t.time().setTimeScale(0.5f);
    t.frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(t.time().timeScale(), 1.0f);
    t.seconds(1.9);
    EXPECT_EQ(words.text, "old") << "nothing changes for two seconds";
    t.seconds(0.25);
    EXPECT_EQ(words.text, "") << "cleared over 0.1 s";
    t.seconds(0.35);
    EXPECT_FALSE(words.text.empty()) << "typing has begun";
    t.seconds(3.45); // 5.95 s after the start
    EXPECT_NE(words.text, talk.write);
    t.seconds(0.3);
    EXPECT_EQ(words.text, talk.write);
}

} // namespace
} // namespace dig
