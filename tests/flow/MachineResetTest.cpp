#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "flow/FlowScenes.h"
#include "flow/GameManager.h"
#include "flow/MachineReset.h"
#include "platform/core/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleController.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using test::TestRuntime;

// A level root watching two machines, and the pause panel's copy that only passes the press on.
struct ResetSite {
    TestRuntime t;
    GameObject* truck = nullptr;
    GameObject* crane = nullptr;
    MachineReset* level = nullptr;
    MachineReset* button = nullptr;

    ResetSite() {
        GameObject& root = t.make("Level1");
        truck = &machine("Truck", root, {0, 0, 0}, true);
        crane = &machine("Crane", root, {10, 0, 20}, false);
        level = &root.addComponent<MachineReset>();
        level->machines = {Ref<GameObject>(truck), Ref<GameObject>(crane)};
        button = &t.make("ResetButton").addComponent<MachineReset>();
    }
    GameObject& machine(const std::string& name, GameObject& parent, glm::vec3 at, bool driven) {
        GameObject& m = t.make(name, &parent);
        m.transform().setPosition(at);
        m.transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        m.addComponent<RigidBody>().setKinematic(true);
        m.addComponent<VehicleController>().driverCanControl = driven;
        return m;
    }
    void drive(GameObject& m, bool on) { m.getComponent<VehicleController>()->driverCanControl = on; }
    // Rolled onto its side and moved away, as after a crash.
    void tip(GameObject& m) {
        m.transform().setPosition(m.transform().position() + glm::vec3(5, 0, 7));
        m.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    }
};

TEST(MachineReset, PutsTheMachineDrivenNowBackUprightWhereItsStepBegan) {
    ResetSite s;
    s.t.frames(2);
    // The crane takes over at its place; the truck keeps its switch on, as a hand-over may leave it.
    s.drive(*s.crane, true);
    s.t.frames(2);
    s.tip(*s.crane);
    const glm::vec3 truckBefore = s.truck->transform().position();
    s.button->ResetMachine();
    const glm::vec3 p = s.crane->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.3f, 1e-4f) << "set down a little above, so it drops onto its wheels";
    EXPECT_NEAR(p.z, 20.0f, 1e-4f);
    const glm::vec3 up = s.crane->transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "standing";
    const glm::vec3 ahead = s.crane->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 30.0f, 1e-3f) << "facing as it was";
    EXPECT_EQ(s.truck->transform().position(), truckBefore) << "only the machine driven now moves";
    EXPECT_TRUE(s.t.log().contains("reset Crane"));
}

TEST(MachineReset, WithNothingDrivenOrNoLevelItOnlySaysSo) {
    ResetSite s;
    s.drive(*s.truck, false);
    s.t.frames(1);
    s.level->ResetMachine();
    EXPECT_TRUE(s.t.log().contains("MachineReset: no machine is driven"));
    s.level->object().setActive(false);
    s.button->ResetMachine();
    EXPECT_TRUE(s.t.log().contains("MachineReset: no level watches its machines"));
}

// The pause panel's button is there only while a press would put a machine back: while the level has one
// driven, not between machines, not where no level watches any; and it is right the moment the panel opens.
TEST(MachineReset, ThePanelShowsItsButtonOnlyWhileAMachineIsDriven) {
    ResetSite s;
    GameObject& panel = s.button->object();
    GameObject& button = s.t.make("Button", &panel);
    s.button->resetButton = &button;
    s.t.frames(1);
    EXPECT_TRUE(button.activeSelf()) << "the truck is driven";
    EXPECT_TRUE(s.button->canReset());
    s.drive(*s.truck, false);
    s.t.frames(1);
    EXPECT_FALSE(button.activeSelf()) << "between machines";
    panel.setActive(false);
    s.drive(*s.crane, true);
    panel.setActive(true);
    EXPECT_TRUE(button.activeSelf()) << "at once when the panel opens";
    s.level->object().setActive(false);
    s.t.frames(1);
    EXPECT_FALSE(button.activeSelf()) << "no level watches its machines";
}

// In the shipped levels: a level whose machines drive shows the button in its pause panel; the tower-crane
// levels, whose crane stands on its tower, never do.
TEST(MachineReset, TheShippedPausePanelOffersTheResetOnlyWhereAMachineDrives) {
    for (int level : {1, 4, 12, 13}) {
        TestRuntime t{TestRuntime::shippedAssets()};
        SceneManager& scenes = t.runtime().scenes();
        scenes.loadBuildOrder(DIGSITE_SOURCE_ASSETS);
        test::storeProgress(level, 13);
        scenes.switchNow(scenes.indexOf("Gameplay"));
        t.frames(2);
        t.runtime().findObjectOfType<GameManager>()->btn_pause();
        t.frames(1);
        GameObject* button = t.scene().findPath("Canvas/Pause/Card/ResetButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeInHierarchy(), level < 12) << "level " << level;
    }
}

} // namespace
} // namespace dig
