#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FlowScenes.h"
#include "platform/core/Runtime.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/SdlInput.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlidingRow.h"
#include "platform/ui/UiLayout.h"

namespace dig {
namespace {

using test::TestRuntime;

// A 4:3 tablet, a 16:9 screen and a 20:9 phone, in pixels.
const glm::ivec2 kScreens[] = {{1024, 768}, {1280, 720}, {2400, 1080}};
// Smallest side of a target a small finger hits, in reference-layout units.
constexpr float kSmallestTarget = 64.0f;

struct Screen {
    const char* name;
    const char* scene;
    bool firstPlay;                   // the store as on a fresh install (consent, tutorial)
    std::vector<const char*> show;    // panels switched on (in this order) after the scene started
    std::vector<const char*> hide;    // panels switched off first
    std::vector<const char*> targets; // the panels whose touch targets are live together
    int slides = 0;                   // rest positions of the level row checked after the first one
};

// clang-format off
const Screen kScreenList[] = {
    {"consent", "Consent", true, {}, {}, {"Consent/Canvas"}},
    {"menu", "MainMenu", false, {}, {}, {"Canvas/MainPanel"}},
    {"level_selection", "MainMenu", false, {"Canvas/LevelPanel"}, {"Canvas/MainPanel"}, {"Canvas/LevelPanel"}, 9},
    {"exit_question", "MainMenu", false, {"Canvas/ExitPanel"}, {}, {"Canvas/ExitPanel"}},
    {"tutorial", "Gameplay", true, {}, {}, {"Tutorial/Canvas", "Canvas/GamePlay"}},
    {"briefing", "Gameplay", false, {}, {}, {"Canvas/MissionPanel"}},
    {"in_play", "Gameplay", false, {}, {"Canvas/MissionPanel"}, {"Canvas/GamePlay"}},
    {"pause", "Gameplay", false, {"Canvas/Pause"}, {"Canvas/GamePlay", "Canvas/MissionPanel"}, {"Canvas/Pause"}},
    {"completion", "Gameplay", false, {"Canvas/LevelComplete"}, {"Canvas/MissionPanel"}, {"Canvas/LevelComplete"}},
    {"game_over", "Gameplay", false, {"Canvas/GameOver"}, {"Canvas/GamePlay", "Canvas/MissionPanel"}, {"Canvas/GameOver"}},
};
// clang-format on

struct Target {
    std::string path;
    UiRect rect;        // reference-layout units
    bool inRow = false; // a card of a sliding row: it may wait wholly off screen to be slid in
};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->object().name() + "/" + path;
    return path;
}

// Everything a finger can press on the panel: buttons, sticks and hold buttons that are on screen now.
std::vector<Target> targetsOf(GameObject& panel) {
    std::vector<Target> out;
    auto add = [&out](const Component& c) {
        if (!c.object().activeInHierarchy()) return;
        if (const auto* rect = c.object().getComponent<RectTransform>())
            out.push_back({pathOf(c.object()), UiLayout::rectOf(*rect),
                           c.object().getComponentInParent<SlidingRow>() != nullptr});
    };
    for (const Button* b : panel.getComponentsInChildren<Button>())
        add(*b);
    for (const Joystick* j : panel.getComponentsInChildren<Joystick>())
        add(*j);
    for (const TwoAxisStick* s : panel.getComponentsInChildren<TwoAxisStick>())
        add(*s);
    for (const HoldButton* h : panel.getComponentsInChildren<HoldButton>())
        add(*h);
    return out;
}

// No two targets overlap, each is big enough, and each stays inside a window of every shape.
void checkTargets(const std::vector<Target>& targets) {
    ASSERT_FALSE(targets.empty());

    for (size_t i = 0; i < targets.size(); ++i) {
        const UiRect& a = targets[i].rect;
        EXPECT_GE(std::min(a.size().x, a.size().y), kSmallestTarget) << targets[i].path << " is too small";
        for (size_t j = i + 1; j < targets.size(); ++j)
            EXPECT_FALSE(a.overlaps(targets[j].rect)) << targets[i].path << " overlaps " << targets[j].path;
    }
    for (const glm::ivec2 size : kScreens) {
        // Where the renderer and the pointer input put the layout in a window of this size.
        const LayoutFit fit = LayoutFit::of(size);
        for (const Target& target : targets) {
            SCOPED_TRACE(target.path);
            const glm::vec2 topLeft =
                fit.offset + fit.scale * UiLayout::canvasToScreen({target.rect.min.x, target.rect.max.y});
            const glm::vec2 bottomRight =
                fit.offset + fit.scale * UiLayout::canvasToScreen({target.rect.max.x, target.rect.min.y});
            if (target.inRow && (bottomRight.x <= 0 || topLeft.x >= static_cast<float>(size.x))) continue;
            EXPECT_TRUE(topLeft.x >= 0 && topLeft.y >= 0 && bottomRight.x <= size.x &&
                        bottomRight.y <= size.y)
                << target.path << " leaves a " << size.x << "x" << size.y << " screen: (" << topLeft.x << ", "
                << topLeft.y << ") to (" << bottomRight.x << ", " << bottomRight.y << ")";
        }
    }
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, NoTwoTargetsOverlapNoneIsTooSmallAndNoneLeavesAnyScreen) {
    const Screen& screen = GetParam();
    RuntimeConfig config = TestRuntime::defaults();
    config.assetsDir = DIGSITE_SOURCE_ASSETS;
    TestRuntime t(config);
    SceneManager& scenes = t.runtime().scenes();
    scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
    if (!screen.firstPlay) {
        test::storeProgress(1, 10);
        writeStoredInt(kAgreedKey, 1);
    }
    scenes.switchNow(scenes.indexOf(screen.scene));
    t.frames(2);
    for (const char* path : screen.hide)
        t.scene().findPath(path)->setActive(false);
    for (const char* path : screen.show)
        t.scene().findPath(path)->setActive(true);
    t.frames(1);
    std::vector<GameObject*> panels;
    for (const char* path : screen.targets) {
        GameObject* panel = t.scene().findPath(path);
        ASSERT_NE(panel, nullptr) << path;
        ASSERT_TRUE(panel->activeInHierarchy()) << path << " is not on screen";
        panels.push_back(panel);
    }
    for (int rest = 0; rest <= screen.slides; ++rest) {
        SCOPED_TRACE("rest position " + std::to_string(rest));
        if (rest > 0) {
            panels.front()->getComponentInChildren<SlidingRow>()->slideLeft();
            t.frames(2); // the zones resize the cards that arrived
        }
        std::vector<Target> targets;
        for (GameObject* panel : panels)
            for (Target& target : targetsOf(*panel))
                targets.push_back(std::move(target));
        checkTargets(targets);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kScreenList),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace dig
