/*
 * Runs the screen fade and the task bar on simulated time and checks what they leave behind:
 * active objects, bar text and fill, log lines and the moments at which events fire. A test stores
 * progress and wires its components before the first frame, then moves the clock with frames or
 * seconds and looks again. The fade reports through named event calls to a recorder component,
 * while the bar is read directly through the image and text it was given.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "flow/BlackScreenHandler.h"
#include "flow/FlowScenes.h"
#include "flow/ProgressBar.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Text.h"

namespace dig {

/// Notes the game time at which each fade event calls it.
class FadeEventRecorder : public Component {
public:
    // A repeated event overwrites its earlier time, so the size counts distinct event names, not
    // calls.
    std::map<std::string, double> at;
    void mark(std::string what) { at[what] = runtime().time().time(); }
};

// Registration lets an event reach the method by type and method name; both strings must match
// those in markCall.
DIG_REGISTER_TYPE(FadeEventRecorder, t) { t.method("mark", &FadeEventRecorder::mark); }

namespace {

using test::GameplayScene;
using test::TestRuntime;

// The text travels as the event's argument and ends up as the key in the recorder's map.
EventCall markCall(GameObject& recorder, const std::string& what) {
    return {&recorder, "FadeEventRecorder", "mark", "", Value(what)};
}

TEST(ScreenFade, FiresItsEventsBeforeWhileBlackAndAfterClearing) {
    TestRuntime t;
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.frames(2);
    t.seconds(2.0); // the level's own fade-in is over
    GameObject& recorder = t.make("Recorder");
    auto& events = recorder.addComponent<FadeEventRecorder>();
    GameObject& fadeObject = t.make("Fade");
    // Switched off before the component is added, so the cycle cannot begin until the three events
    // are attached.
    fadeObject.setActive(false);
    auto& fade = fadeObject.addComponent<BlackScreenHandler>();
    fade.before.add(markCall(recorder, "before"));
    fade.Middle.add(markCall(recorder, "middle"));
    fade.after.add(markCall(recorder, "after"));
    const double start = t.time().time();
    fadeObject.setActive(true); // allowstart: the cycle runs at first activation
    t.frames(1);
    EXPECT_EQ(fade.gm.get(), g.gm) << "the fade finds the level run controller";
    EXPECT_TRUE(g.black->object().activeSelf());
    t.seconds(4.2);
    // A lookup with [] would insert time zero for an event that never fired, so the count has to
    // hold before the times are read.
    ASSERT_EQ(events.at.size(), 3u);
    constexpr double frame = TestRuntime::frameSeconds;
    EXPECT_NEAR(events.at["before"] - start, 0.0, 2 * frame);
    EXPECT_NEAR(events.at["middle"] - start, 2.0, 2 * frame) << "black after 1 s delay + 1 s fade";
    EXPECT_NEAR(events.at["after"] - start, 4.0, 2 * frame) << "clear after 1 s black + 1 s fade";
    EXPECT_FALSE(g.black->object().activeSelf());
}

TEST(ScreenFade, WithoutAllowStartItWaitsForAnEvent) {
    TestRuntime t;
    test::storeProgress(1, 1);
    GameplayScene g(t);
    t.seconds(2.0);
    auto& fade = t.make("Fade").addComponent<BlackScreenHandler>();
    // The object is already active here, so the test relies on the flag being read later than
    // addComponent.
    fade.allowstart = false;
    t.seconds(3.0);
    // A full cycle takes 4 s, so one that had started by itself would still show the black image
    // after 3 s.
    EXPECT_FALSE(g.black->object().activeSelf());
    fade.blackscrren();
    EXPECT_TRUE(g.black->object().activeSelf());
}

// A level with a task bar of `total` tasks.
struct TaskBarScene {
    TestRuntime t;
    GameplayScene g{t};
    ProgressBar* bar = nullptr;
    Image* fill = nullptr;
    Text* text = nullptr;
    GameObject *controls = nullptr, *crane = nullptr;

    TaskBarScene(int level, int total) {
        // The members are built before this body runs, so the progress is stored after the scene
        // is made but still ahead of the first frame.
        test::storeProgress(level, 11);
        fill = &t.make("Fill").addComponent<Image>();
        text = &t.make("Count").addComponent<Text>();
        controls = &t.make("Controls");
        crane = &t.make("Crane");
        bar = &t.make("TaskBar").addComponent<ProgressBar>();
        bar->fillImage = fill;
        bar->progressCount = text;
        bar->allControls = controls;
        bar->craneConstrols = crane;
        bar->totalObjects = total;
        t.frames(1);
    }
};

TEST(TaskProgress, EachReportFillsTheBarOverTwoSecondsAndTheTotalCompletes) {
    TaskBarScene s(1, 3);
    EXPECT_EQ(s.text->text, "0%");
    s.bar->Progress(100);
    EXPECT_EQ(s.text->text, "33.33334") << "the float as a plain number, until the first update";
    s.t.frames(1);
    EXPECT_EQ(s.text->text, "0%");
    s.t.seconds(1.0);
    // stoi stops at the percent sign, so "16%" would give 16.
    const int halfway = std::stoi(s.text->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 33);
    s.t.seconds(1.1);
    EXPECT_EQ(s.text->text, "33%");
    EXPECT_NEAR(s.fill->fillAmount, 1.0f / 3.0f, 1e-6f);

    s.bar->Progress(100);
    s.bar->Progress(100); // the third report reaches 100
    // Both reports came at the same moment, so 1.9 s falls just short of the 2 s wait and the next
    // 0.2 s crosses it.
    s.t.seconds(1.9);
    EXPECT_FALSE(s.t.log().contains("levelcomplete")) << "completion comes 2 s after the final report";
    s.t.seconds(0.2);
    EXPECT_TRUE(s.t.log().contains("levelcomplete"));
    EXPECT_EQ(s.text->text, "100%");
}

TEST(TaskProgress, ReportsBeyondTheTotalKeepTheBarFullAndTheTextAtAHundred) {
    TaskBarScene s(1, 3);
    for (int i = 0; i < 4; ++i) s.bar->Progress(100);
    // Four reports of 100 over three tasks make 400 / 3; the raw text shows the excess before the
    // update caps it.
    EXPECT_EQ(s.text->text, "133.3333");
    s.t.seconds(2.1);
    EXPECT_FLOAT_EQ(s.fill->fillAmount, 1.0f);
    EXPECT_EQ(s.text->text, "100%");
}

TEST(TaskProgress, LevelElevenSwitchesTheControlsOffInsteadOfCompleting) {
    TaskBarScene s(11, 1);
    s.bar->Progress(100);
    s.t.seconds(5.0);
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_FALSE(s.crane->activeSelf());
    EXPECT_FALSE(s.t.log().contains("levelcomplete"));
}

TEST(TaskProgress, AMissingTotalIsReportedInsteadOfDividingByZero) {
    TaskBarScene s(1, 0);
    s.bar->Progress(100);
    s.t.seconds(3.0);
    EXPECT_TRUE(s.t.log().contains("ProgressBar: totalObjects must be at least 1"));
    // The refused report is not counted either, so the number of finished tasks stays at zero.
    EXPECT_EQ(s.bar->tasksDone(), 0);
    EXPECT_FALSE(s.t.log().contains("levelcomplete"));
}

} // namespace
} // namespace dig
