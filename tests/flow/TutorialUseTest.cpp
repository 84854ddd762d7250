/*
 * Plays a four-step tutorial by setting input axes and switching a panel, and follows its step
 * index i. Steps end either by holding one of their axes long enough or by a watched object
 * changing its active state. After the last step the tutorial stores that it is done and loads
 * LoadingScene, which the fixture registers beforehand so that the load can succeed.
 */
#include <gtest/gtest.h>

#include "flow/FlowScenes.h"
#include "flow/Preferences.h"
#include "flow/Tutorial.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputAxes.h"

namespace dig {
namespace {

using test::TestRuntime;

// Three steps as the practice site has them: drive, move the arm, open a panel and close it again.
struct PracticeSteps {
    TestRuntime t;
    Tutorial* tutorial = nullptr;
    GameObject* panel = nullptr;
    PracticeSteps() {
        test::useScenes(t, {{"LoadingScene", test::emptyScene("LoadingScene")}});
        panel = &t.make("Pause");
        panel->setActive(false);
        tutorial = &t.make("Tutorial").addComponent<Tutorial>();
        for (int i = 0; i < 4; ++i) {
            tutorial->uiElements.emplace_back(&t.make("Step" + std::to_string(i)));
            tutorial->gesture.emplace_back(&t.make("Hint" + std::to_string(i)));
        }
        // One entry per step, with axis names separated by spaces; using either axis is enough.
        // The last two steps name no axis and depend on the panel instead.
        tutorial->advanceAxes = {"Horizontal Vertical", "execBody execLBow", "", ""};
        // The panel is listed twice because its opening ends step 2 and its closing ends step 3.
        tutorial->advanceOnChange = {Ref<GameObject>(), Ref<GameObject>(), panel, panel};
        t.frames(1);
    }
    // Holds the axis for the given time, then releases it and runs one more frame so the next push
    // starts from rest.
    void push(const char* axis, float value, double seconds) {
        t.runtime().service<InputAxes>().setAxis(axis, value);
        t.seconds(seconds);
        t.runtime().service<InputAxes>().setAxis(axis, 0.0f);
        t.frames(1);
    }
};

TEST(TutorialUse, EachStepEndsWhenItsOwnControlIsUsed) {
    PracticeSteps s;
    s.push("Vertical", 0.3f, 2.0);
    EXPECT_EQ(s.tutorial->i, 0) << "a brushed stick is not a push";
    s.push("Vertical", 1.0f, 0.5);
    EXPECT_EQ(s.tutorial->i, 0) << "a push shorter than useSeconds";
    s.push("execBody", 1.0f, 2.0);
    EXPECT_EQ(s.tutorial->i, 0) << "the arm stick is not this step's control";
    // Full deflection to the negative side counts as well, so the size of the value matters and
    // not its sign.
    s.push("Horizontal", -1.0f, 1.0);
    EXPECT_EQ(s.tutorial->i, 1) << "steering counts as driving";
    s.push("Vertical", 1.0f, 2.0);
    EXPECT_EQ(s.tutorial->i, 1) << "driving again does not end the arm step";
    s.push("execLBow", 1.0f, 1.0);
    EXPECT_EQ(s.tutorial->i, 2);
    s.panel->setActive(true);
    s.t.frames(1);
    EXPECT_EQ(s.tutorial->i, 3) << "the panel opening ends the step; the next waits for it to close";
    s.t.frames(10);
    EXPECT_EQ(s.tutorial->i, 3);
    EXPECT_EQ(readStoredInt(kTutorialKey), 0);
    s.panel->setActive(false);
    s.t.frames(1);
    EXPECT_EQ(readStoredInt(kTutorialKey), 1);
    EXPECT_EQ(s.t.log().count("load"), 1);
    s.t.frames(1);
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene");
}

TEST(TutorialUse, AStickHeldOnEndsOneStepPerUseTime) {
    PracticeSteps s;
    s.tutorial->advanceAxes = {"Vertical", "Vertical", "Vertical", "Vertical"};
    // Without this, the last two steps would still have the panel to watch.
    s.tutorial->advanceOnChange.clear();
    s.t.runtime().service<InputAxes>().setAxis("Vertical", 1.0f);
    s.t.seconds(3.0);
    // Three steps end within 3 seconds but the fourth does not, so useSeconds lies above 0.75 and
    // at most at 1.
    EXPECT_EQ(s.tutorial->i, 3) << "each step wants its own useSeconds of use";
    EXPECT_EQ(s.t.log().count("load"), 0);
    s.t.seconds(1.0);
    EXPECT_EQ(s.t.log().count("load"), 1);
    EXPECT_EQ(s.t.runtime().scenes().activeName(), "LoadingScene");
}

} // namespace
} // namespace dig
