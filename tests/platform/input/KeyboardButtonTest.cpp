/*
 * Checks that a key taps the button it is bound to, and only when a finger could tap that button
 * too. The scene has a pause button, a go-on button and a hidden full-screen panel with a resume
 * button; their clicks call a stub that opens or closes the panel and counts the calls. Pause and
 * resume share one key, so what a press does depends on which of them is uncovered at that moment.
 * Key changes are seen when a frame runs, so the tests advance frames after each one.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace dig {

/// A pause switch as the level run controller's buttons drive it: one button opens the panel, the panel's
/// own button closes it.
class PauseStub : public Component {
public:
    // Filled from the path "Canvas/Pause" in the scene text.
    Ref<GameObject> panel;
    // Every call counts, even one that leaves the panel as it was, so a stray tap can't hide
    // behind an unchanged panel.
    int opened = 0, closed = 0;
    void open() {
        ++opened;
        if (panel) panel->setActive(true);
    }
    void close() {
        ++closed;
        if (panel) panel->setActive(false);
    }
};
// The scene finds the panel field and both click methods by these strings; renaming one here means
// changing kScene as well.
DIG_REGISTER_TYPE(PauseStub, t) {
    t.field("panel", &PauseStub::panel);
    t.method("open", &PauseStub::open);
    t.method("close", &PauseStub::close);
}

namespace {

// A pause button in the corner, and a full-screen pause panel (hidden) whose resume button answers the same
// key; a go-on button in the middle; all as the gameplay canvas lays them out.
constexpr const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "PauseStub", "panel": "Canvas/Pause"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
    {"name": "PauseButton", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-60, -60],
       "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "Game", "component": "PauseStub", "method": "open"}]},
      {"type": "KeyboardButton", "key": "Escape"}]},
    {"name": "Go", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "Game", "component": "PauseStub", "method": "close"}]},
      {"type": "KeyboardButton", "key": "Return"}]},
    {"name": "Pause", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}], "children": [
      {"name": "Resume", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2], "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"object": "Game", "component": "PauseStub", "method": "close"}]},
        {"type": "KeyboardButton", "key": "Escape"}]}]}]}]})";

// Loads the scene afresh for each test and runs one frame before the test starts, with the panel
// still hidden.
class KeyboardButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadJson(kScene);
        keys = &t.runtime().service<Keyboard>();
        game = t.runtime().find("Game")->getComponent<PauseStub>();
        pause = t.scene().findPath("Canvas/Pause");
        go = t.scene().findPath("Canvas/Go");
        canvas = t.scene().findPath("Canvas");
        t.frames(1);
    }
    // Press and release each get a frame of their own, so that both are noticed. The key is up on
    // return, which makes the next call a new press.
    void tapKey(const char* key) {
        keys->press(key);
        t.frames(1);
        keys->release(key);
        t.frames(1);
    }
    test::TestRuntime t;
    Keyboard* keys = nullptr;
    PauseStub* game = nullptr;
    GameObject* pause = nullptr;
    GameObject* go = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(KeyboardButtonTest, AKeyTapsItsButtonOncePerPress) {
    // Opened and closed once by finger, so that the resume button has been on screen before.
    game->open();
    t.frames(1);
    game->close();
    t.frames(1);
    // The two warm-up calls were counted too, so the counts start again from zero.
    game->opened = game->closed = 0;
    // Both Escape buttons are in play: the first frame taps the pause button, which shows the
    // resume button while the key is still down. Over the other nine frames neither may tap.
    keys->press("Escape");
    t.frames(10);
    EXPECT_EQ(game->opened, 1) << "held down, the key taps once";
    EXPECT_EQ(game->closed, 0) << "the resume button that came up under the same press waits for the next";
    EXPECT_TRUE(pause->activeInHierarchy());
    keys->release("Escape");
    t.frames(1);
    // The open panel now covers the pause button, so this press reaches the resume button alone:
    // closed becomes 1 and opened stays 1.
    tapKey("Escape");
    EXPECT_EQ(game->closed, 1) << "the next press closes the panel again";
    EXPECT_EQ(game->opened, 1);
    EXPECT_FALSE(pause->activeInHierarchy());
}

TEST_F(KeyboardButtonTest, AKeyReachesOnlyWhatAFingerCouldTap) {
    // Under the open pause panel the go-on button is covered: its key does nothing.
    tapKey("Escape");
    ASSERT_EQ(game->opened, 1);
    // Go calls close, so a tap that got through the panel would raise closed to 1.
    tapKey("Return");
    EXPECT_EQ(game->closed, 0) << "covered by the pause panel";
    // This goes to the resume button, which uncovers Go and leaves closed at 1, the count each
    // case below starts from.
    tapKey("Escape");
    ASSERT_EQ(game->closed, 1);

    struct Case {
        const char* what;
        // The first function puts one obstacle in the way and the second takes it away again, so
        // the cases don't affect one another.
        std::function<void()> hide, show;
    } cases[] = {
        {"not interactable", [&] { go->getComponent<Button>()->interactable = false; },
         [&] { go->getComponent<Button>()->interactable = true; }},
        {"switched off", [&] { go->setActive(false); },
         [&] { go->setActive(true); }},
        {"in a group that takes no input",
         [&] { canvas->addComponent<CanvasGroup>().interactable = false; },
         [&] { canvas->getComponent<CanvasGroup>()->interactable = true; }},
    };
    for (const Case& c : cases) {
        // With the obstacle in place the tap must leave closed at 1; once it is gone the same tap
        // must bring it to 2. The panel is already hidden, so only the count tells.
        c.hide();
        t.frames(1);
        tapKey("Return");
        EXPECT_EQ(game->closed, 1) << c.what;
        c.show();
        t.frames(1);
        tapKey("Return");
        EXPECT_EQ(game->closed, 2) << "back: " << c.what;
        // Back to the starting count for the next case.
        game->closed = 1;
    }
}

TEST_F(KeyboardButtonTest, AnotherKeyOrAFingerLeavesTheButtonAlone) {
    tapKey("Space");
    tapKey("return"); // names are the keyboard's own, exactly
    EXPECT_EQ(game->opened + game->closed, 0);
    // A finger still works beside the key.
    go->getComponent<Button>()->pointerClicked({});
    // The click is handed straight to the button, so no frame is needed before the count changes.
    EXPECT_EQ(game->closed, 1);
}

} // namespace
} // namespace dig
