#include <gtest/gtest.h>

#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardMap.h"
#include "platform/input/KeyboardMapText.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

class KeyboardMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = &t.runtime().service<Keyboard>();
        t.runtime().service<KeyboardMap>();
        axes = &t.runtime().service<InputAxes>();
    }
    test::TestRuntime t;
    Keyboard* keys = nullptr;
    InputAxes* axes = nullptr;
};

TEST_F(KeyboardMapTest, KeysDriveTheSameAxesAsTheControls) {
    struct Case {
        const char* key;
        const char* axis;
        float value;
    } cases[] = {{"W", "Vertical", 1},   {"S", "Vertical", -1},  {"Up", "Vertical", 1},    {"Left", "Horizontal", -1},
                 {"D", "Horizontal", 1}, {"L", "execBody", 1},   {"K", "execLBow", -1},    {"U", "execArm", -1},
                 {"M", "execHand", 1},   {"L", "SCranRotateHor", 1}, {"N", "MobilerCraneLV", -1}};
    for (const Case& c : cases) {
        keys->press(c.key);
        t.frames(1);
        EXPECT_EQ(axes->axis(c.axis), c.value) << c.key << " -> " << c.axis;
        keys->release(c.key);
        t.frames(1);
        EXPECT_EQ(axes->axis(c.axis), 0.0f) << c.key << " released";
    }
}

TEST_F(KeyboardMapTest, OppositeKeysCancelAndAFingerIsNotOverwritten) {
    keys->press("W");
    keys->press("S");
    t.frames(1);
    EXPECT_EQ(axes->axis("Vertical"), 0.0f);
    keys->release("W");
    keys->release("S");
    t.frames(1);
    // With no key held the map leaves the axis to the on-screen stick.
    axes->setAxis("Vertical", 0.6f);
    t.frames(3);
    EXPECT_FLOAT_EQ(axes->axis("Vertical"), 0.6f);
}

// The keys that turn the pump (J, L) also name the digger's swing axis: while the digger's sticks are put
// away the keys must leave that axis alone, or the parked digger swings with the pump.
TEST_F(KeyboardMapTest, AnAxisFollowsItsKeysOnlyWhileItsControlIsShown) {
    t.loadJson(R"({"objects": [
      {"name": "Sticks", "active": false, "children": [
        {"name": "Swing", "components": [{"type": "TwoAxisStick", "horizontalAxis": "execBody",
                                          "verticalAxis": "execLBow"}]}]},
      {"name": "Drive", "components": [{"type": "Joystick"}]},
      {"name": "Hook", "active": false, "components": [{"type": "HoldButton", "axis": "MobilerCraneLV"}]},
      {"name": "Dozer", "active": false, "components": [{"type": "CraneStick", "horizontalAxis": "SCranRotateHor"}]}]})");
    keys = &t.runtime().service<Keyboard>();
    axes = &t.runtime().service<InputAxes>();
    struct Case {
        const char* key;
        const char* axis;
        const char* shown; // the control to switch on, "" for none
        float value;
    } cases[] = {
        {"L", "execBody", "", 0},        {"L", "execBody", "Sticks", 1}, {"I", "execLBow", "", 0},
        {"M", "MobilerCraneLV", "", 0},  {"M", "MobilerCraneLV", "Hook", 1}, {"L", "SCranRotateHor", "Dozer", 1},
        {"W", "Vertical", "", 1},        {"U", "execArm", "", -1}, // no control names it: the keys always work
    };
    for (const Case& c : cases) {
        if (*c.shown) t.scene().findPath(c.shown)->setActive(true);
        keys->press(c.key);
        t.frames(2);
        EXPECT_EQ(axes->axis(c.axis), c.value) << c.key << " -> " << c.axis << " with " << c.shown << " shown";
        keys->release(c.key);
        t.frames(1);
        EXPECT_EQ(axes->axis(c.axis), 0.0f) << c.key << " released";
        if (*c.shown) t.scene().findPath(c.shown)->setActive(false);
    }
    // Put away while the key is held, the control's axis goes back to rest.
    t.scene().findPath("Sticks")->setActive(true);
    keys->press("J");
    t.frames(1);
    ASSERT_EQ(axes->axis("execBody"), -1.0f);
    t.scene().findPath("Sticks")->setActive(false);
    t.frames(1);
    EXPECT_EQ(axes->axis("execBody"), 0.0f);
}

TEST_F(KeyboardMapTest, HelpTextListsEveryPair) {
    auto& text = t.make("Help").addComponent<Text>();
    t.make("Writer").addComponent<KeyboardMapText>().text = &text;
    // It writes when switched on: switch it off and on again now that the reference is set.
    auto* writer = t.runtime().find("Writer")->getComponent<KeyboardMapText>();
    writer->setEnabled(false);
    writer->setEnabled(true);
    EXPECT_NE(text.text.find("W / S"), std::string::npos) << text.text;
    EXPECT_NE(text.text.find("turn the digger"), std::string::npos);
    EXPECT_NE(text.text.find("F11"), std::string::npos);
    EXPECT_NE(text.text.find("I / K  boom up and down, trolley out and in"), std::string::npos) << text.text;
    EXPECT_NE(text.text.find("Space  unload the mixer"), std::string::npos) << "button keys are listed too";
}

// In the game the help names the keys of the controls on the screen, also once the pause panel has put
// them away, and the keys that tap buttons.
TEST_F(KeyboardMapTest, HelpTextNamesTheKeysOfTheControlsOnScreen) {
    t.loadJson(R"({"objects": [
      {"name": "GamePlay", "children": [
        {"name": "Drive", "active": false, "components": [{"type": "Joystick"}]},
        {"name": "Arm", "components": [{"type": "TwoAxisStick", "horizontalAxis": "execBody",
                                        "verticalAxis": "execLBow"}]}]},
      {"name": "PumpControls", "children": [
        {"name": "TurnLeft", "components": [{"type": "HoldButton", "key": "J"}]},
        {"name": "TurnRight", "components": [{"type": "HoldButton", "key": "L"}]}]},
      {"name": "Tower", "active": false, "components": [{"type": "CraneStick", "horizontalAxis": "SCranRotateHor"}]},
      {"name": "Help", "active": false, "components": [{"type": "Text"}, {"type": "KeyboardMapText"}]}]})");
    t.frames(12);
    // The pause hides the game's own controls in the same frame as it shows the help.
    t.scene().findPath("GamePlay")->setActive(false);
    GameObject* help = t.scene().findPath("Help");
    help->setActive(true);
    const std::string text = help->getComponent<Text>()->text;
    for (const char* line : {"L / J  turn the digger\n", "I / K  boom up and down\n", "J / L  turn left, turn right\n",
                             "Return  go on", "Escape  pause", "F11  full screen"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    for (const char* absent : {"drive", "tower crane", "trolley", "Space"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
}

} // namespace
} // namespace dig
