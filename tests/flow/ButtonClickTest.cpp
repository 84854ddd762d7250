#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/FlowScenes.h"
#include "flow/MainMenuUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Runtime.h"
#include "platform/input/HoldButton.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace dig {
namespace {

using test::TestRuntime;

std::vector<AudioSource*> sourcesOf(const Scene& scene) {
    std::vector<AudioSource*> out;
    for (GameObject* root : scene.rootObjects())
        for (AudioSource* s : root->getComponentsInChildren<AudioSource>(true)) out.push_back(s);
    return out;
}

bool isClick(const std::string& clip) { return ClipSynth::soundFor(clip).value_or("") == "click"; }

// Clicks heard since the last call: one-shots of a click clip, and plays of a source whose clip clicks.
struct ClickCounter {
    std::map<const AudioSource*, int> plays;
    int take(const Scene& scene) {
        int clicks = 0;
        for (AudioSource* s : sourcesOf(scene)) {
            const int before = plays.count(s) ? plays[s] : 0;
            const std::vector<std::string> shots = s->takeOneShots();
            for (const std::string& c : shots) clicks += isClick(c) ? 1 : 0;
            const int restarts = s->playCount() - before - static_cast<int>(shots.size());
            if (restarts > 0 && isClick(s->clip)) clicks += restarts;
            plays[s] = s->playCount();
        }
        return clicks;
    }
};

// The shipped scene `name` entered with every level open and the tutorial done (level 1 stored).
struct ShippedScene {
    TestRuntime t{TestRuntime::shippedAssets()};
    explicit ShippedScene(const char* name) {
        SceneManager& scenes = t.runtime().scenes();
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(1, 13);
        scenes.switchNow(scenes.indexOf(name));
        t.frames(1);
    }
    std::vector<std::string> buttonPaths() {
        std::vector<std::string> out;
        for (GameObject* root : t.scene().rootObjects()) {
            for (Button* b : root->getComponentsInChildren<Button>(true)) out.push_back(b->object().path());
            for (HoldButton* b : root->getComponentsInChildren<HoldButton>(true)) out.push_back(b->object().path());
        }
        return out;
    }
};

// One tap, as a finger gives it: down, up, and the tap itself.
void tap(GameObject& o) {
    PointerEvent e;
    e.target = &o;
    if (auto* b = o.getComponent<Button>()) {
        b->pointerPressed(e);
        b->pointerReleased(e);
        b->pointerClicked(e);
    } else if (auto* h = o.getComponent<HoldButton>()) {
        h->pointerPressed(e);
        h->pointerReleased(e);
    }
}

// Every button a child can press in the shipped screens clicks once: the canvas plays it on the press, and a
// handler that clicks by itself (the main menu's, the bonus levels') leaves it to the canvas.
class EveryButtonClicksOnce : public ::testing::TestWithParam<const char*> {};

// One scene serves every tap: no frame passes between them, so no scene change or routine a handler starts
// takes effect.
TEST_P(EveryButtonClicksOnce, OneClickPerTap) {
    ShippedScene s(GetParam());
    const std::vector<std::string> paths = s.buttonPaths();
    ASSERT_FALSE(paths.empty());
    int tapped = 0;
    for (const std::string& path : paths) {
        GameObject* o = s.t.scene().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        for (Transform* t = &o->transform(); t; t = t->parent()) t->object().setActive(true);
        if (auto* b = o->getComponent<Button>(); b && !b->acceptsInput()) continue; // a locked card
        ClickCounter clicks;
        clicks.take(s.t.scene());
        tap(*o);
        EXPECT_EQ(clicks.take(s.t.scene()), 1) << GetParam() << ": " << path;
        ++tapped;
    }
    EXPECT_GT(tapped, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryButtonClicksOnce, ::testing::Values("Consent", "MainMenu", "Gameplay"));

// Without a press sound on its canvas the menu clicks through its own source, once per handler.
TEST(MainMenuClick, PlaysItsOwnClickOnlyWhereTheCanvasDoesNot) {
    TestRuntime t;
    GameObject& canvas = t.make("Canvas");
    auto& c = canvas.addComponent<Canvas>();
    GameObject& panel = t.make("Panel", &canvas);
    auto* menu = &t.make("Menu").addComponent<MainMenuUI>();
    menu->BtnClickClip = "click";
    menu->MainMenu = &panel;
    t.frames(1);
    menu->PlaySound();
    EXPECT_EQ(menu->clickSource()->playCount(), 1);
    c.pressSound = "click";
    EXPECT_TRUE(menu->pressesClick());
    menu->btn_Exit_No();
    EXPECT_EQ(menu->clickSource()->playCount(), 1) << "the canvas clicked on the press already";
}

} // namespace
} // namespace dig
