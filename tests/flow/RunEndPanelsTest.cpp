#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/FlowScenes.h"
#include "flow/GameManager.h"
#include "lifting/PlacingObjects.h"
#include "platform/camera/Camera.h"
#include "platform/core/Runtime.h"
#include "support/TouchControls.h"

namespace dig {
namespace {

using test::TestRuntime;

// The shipped gameplay scene at one level (0: the tutorial, before the first game).
struct Played {
    TestRuntime t{TestRuntime::shippedAssets()};
    explicit Played(int level) {
        SceneManager& scenes = t.runtime().scenes();
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(level > 0 ? level : 1, 13, level > 0);
        scenes.switchNow(scenes.indexOf("Gameplay"));
        t.frames(2);
    }
    GameManager& manager() { return *t.runtime().findObjectOfType<GameManager>(); }
    // Shown, switched-on touch controls outside `panel`.
    std::vector<std::string> controlsOutside(const std::string& panel) {
        return test::touchControlsOutside(t.runtime(), panel);
    }
};

// Under the completion panel and under the game-over panel a finger finds only the panel's own buttons: the
// in-play controls and every level's own machine controls (its site stays in view) are gone, in every
// level and in the practice yard; the completion panel keeps the bars that were shown.
TEST(RunEndPanels, LeaveNoMachineControlUnderThemInAnyLevel) {
    for (int level = 0; level <= 13; ++level) {
        const std::string at = level > 0 ? "level " + std::to_string(level) : "tutorial";
        {
            Played p(level);
            EXPECT_FALSE(p.controlsOutside("Canvas/GameOver").empty()) << at << ": controls while playing";
            p.manager().GameOver();
            p.t.frames(2);
            ASSERT_TRUE(p.t.scene().findPath("Canvas/GameOver")->activeInHierarchy()) << at;
            EXPECT_EQ(p.controlsOutside("Canvas/GameOver"), std::vector<std::string>{}) << at;
        }
        if (level == 0) continue; // the tutorial ends by reloading, not with a panel
        Played p(level);
        auto barsShown = [&] {
            std::vector<bool> shown;
            for (const char* bar : {"Canvas/GamePlay/Progress", "Canvas/GamePlay/TaskBar"})
                shown.push_back(p.t.scene().findPath(bar)->activeInHierarchy());
            return shown;
        };
        const std::vector<bool> bars = barsShown();
        p.manager().LevelComplete();
        p.t.seconds(3.6);
        ASSERT_TRUE(p.t.scene().findPath("Canvas/LevelComplete")->activeInHierarchy()) << at;
        EXPECT_EQ(p.controlsOutside("Canvas/LevelComplete"), std::vector<std::string>{}) << at;
        EXPECT_EQ(barsShown(), bars) << at << ": the bars stay in view under the completion panel";
    }
}

// The tower levels end on a view of the finished tower and of the crane that built it, where the crane
// stands by then (level 12 moves it before its third set): a crane out of the picture would still lay
// its shadow across the ground. Checked on the narrowest screen shape and the widest.
TEST(RunEndPanels, TheTowerLevelsEndOnTheTowerAndTheCraneThatBuiltIt) {
    for (int level : {12, 13}) {
        Played p(level);
        const std::string site = "Levels/Level" + std::to_string(level) + "/Site/";
        GameObject* view = p.t.scene().findPath(site + "TowerCamera");
        GameObject* crane = p.t.scene().findPath(site + "TowerCrane");
        GameObject* top = nullptr;
        for (const char* set : {"Set2/TopGoal", "Set3/TopGoal"})
            if (!top) top = p.t.scene().findPath(site + set);
        ASSERT_TRUE(view && crane && top) << level;
        glm::vec3 base = crane->transform().position();
        for (const PlacingObjects* placer : p.t.runtime().findObjectsOfType<PlacingObjects>(true))
            if (placer->crane.get() == crane && placer->cranePosition)
                base = placer->cranePosition->transform().position();
        const glm::vec3 topAt = top->transform().position();
        const Camera* camera = view->getComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        for (float aspect : {4.0f / 3.0f, 20.0f / 9.0f})
            for (const glm::vec3 point : {base, base + glm::vec3(0, 4, 0), topAt, glm::vec3(topAt.x, 0, topAt.z)}) {
                const glm::vec3 at = camera->worldToViewportPoint(point, aspect);
                EXPECT_TRUE(at.z > 0 && at.x > 0.02f && at.x < 0.98f && at.y > 0.02f && at.y < 0.98f)
                    << "level " << level << ", aspect " << aspect << ": (" << point.x << ", " << point.y << ", "
                    << point.z << ") is at " << at.x << ", " << at.y << ", " << at.z;
            }
    }
}

} // namespace
} // namespace dig
