/*
 * Checks when the runtime calls the hooks of components, using small component types that write to
 * the log what they hear. A test sets up objects, runs frames and compares the captured log, so
 * the order of lines is the order of calls. The hooks for creation and for switching on or off
 * come at once, while starting and frame hooks wait for a frame. Other tests count physics steps
 * against scaled time and watch references become empty when destruction takes effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Reflect.h"
#include "support/TestRuntime.h"

namespace dig {

// Writes each hook it hears to the log as "<object> <hook>".
class HookRecorder : public Component {
public:
    // Frames and steps are counted rather than logged, so they do not clutter the exact log lines
    // that the tests compare.
    int steps = 0;
    int frames = 0;
    void created() override { note("created"); }
    void switchedOn() override { note("on"); }
    void switchedOff() override { note("off"); }
    void started() override { note("started"); }
    void frame() override { ++frames; }
    void physicsStep() override { ++steps; }
    void destroying() override { note("destroying"); }

private:
    void note(const char* what) { runtime().log().write(object().name() + " " + what); }
};

DIG_REGISTER_TYPE(HookRecorder, t) {
    t.field("steps", &HookRecorder::steps);
}

// Switches another object on as soon as it is created, like a level activator showing its environment.
class SwitchOnWhenCreated : public Component {
public:
    Ref<GameObject> target;
    void created() override {
        if (target) target->setActive(true);
    }
};

DIG_REGISTER_TYPE(SwitchOnWhenCreated, t) {
    t.field("target", &SwitchOnWhenCreated::target);
}

// Logs "<object> frame" and "<object> late" each frame; HookHeir only inherits them.
class FrameLogger : public Component {
public:
    void frame() override { runtime().log().write(object().name() + " frame"); }
    void lateFrame() override { runtime().log().write(object().name() + " late"); }
};
DIG_REGISTER_TYPE(FrameLogger, t) {}

// Overrides nothing itself, so its frame calls can only come from FrameLogger.
class HookHeir : public FrameLogger {};
DIG_REGISTER_TYPE(HookHeir, t) {}

// No frame hooks of its own: the runtime need not visit it.
class Quiet : public Component {};
DIG_REGISTER_TYPE(Quiet, t) {}

namespace {

using Lines = std::vector<std::string>;

TEST(Lifecycle, HooksComeInOrderAndSwitchedOffObjectsOnlyHearCreated) {
    test::TestRuntime t;
    GameObject& root = t.make("root");
    GameObject& child = t.make("child", &root);
    child.setActive(false);
    root.addComponent<HookRecorder>();
    // The child is already off here, so its component hears created but neither on nor started
    // until it is switched on.
    auto& c = child.addComponent<HookRecorder>();
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"root created", "root on", "child created", "root started"}));

    t.log().clearCapture();
    child.setActive(true);
    root.setActive(false); // child stays on by itself but goes off in the hierarchy
    root.setActive(true);
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"child on", "root off", "child off", "root on", "child on", "child started"}));
    EXPECT_EQ(c.frames, 1);

    t.log().clearCapture();
    // No frame runs before the check, so the hooks must be called inside setEnabled itself.
    c.setEnabled(false);
    c.setEnabled(true);
    EXPECT_EQ(t.log().captured(), (Lines{"child off", "child on"}));
}

TEST(Lifecycle, AnObjectSwitchedOnWhileTheSceneIsBuiltHearsCreatedFirst) {
    test::TestRuntime t;
    // Activator comes first in the list and switches Env on from its own created hook; Env must
    // still log created before on.
    t.loadJson(R"({"objects": [
        {"name": "Activator", "components": [{"type": "SwitchOnWhenCreated", "target": "Env"}]},
        {"name": "Env", "active": false, "components": [{"type": "HookRecorder"}]}]})");
    EXPECT_EQ(t.log().captured(), (Lines{"Env created", "Env on"}));
}

TEST(Lifecycle, PhysicsStepsRunOnScaledTimeInFixedSteps) {
    struct Case {
        float timeScale;
        int frames;
        int steps;
    };
    // 60 frames of 1/60 s at a 0.02 s step: 50 steps at scale 1, 25 at 0.5, none at 0.
    const Case cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {0.0f, 60, 0}, {2.0f, 30, 50}};
    // A new runtime for each case starts both clocks at zero. In the last case 30 frames are 0.5 s
    // of real time, doubled to 1 s, which gives 50 steps of 0.02 s.
    for (const auto& c : cases) {
        test::TestRuntime t;
        auto& rec = t.make("body").addComponent<HookRecorder>();
        t.time().setTimeScale(c.timeScale);
        t.frames(c.frames);
        EXPECT_EQ(rec.steps, c.steps) << "scale " << c.timeScale;
        EXPECT_EQ(rec.frames, c.frames);
        EXPECT_NEAR(t.time().time(), c.frames / 60.0 * c.timeScale, 1e-6);
        EXPECT_NEAR(t.time().unscaledTime(), c.frames / 60.0, 1e-6);
    }
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndEmptiesReferences) {
    test::TestRuntime t;
    GameObject& lump = t.make("lump");
    GameObject& grain = t.make("grain", &lump);
    auto& rec = grain.addComponent<HookRecorder>();
    Ref<GameObject> ref(&lump);
    Ref<HookRecorder> recRef(&rec);
    t.runtime().destroy(lump);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(lump.destroyPending()) << "but already known to be going";
    t.frames(1);
    // Destroying the lump also takes its child, so the reference to the grain's component is empty
    // too.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(t.log().contains("grain destroying"));
    EXPECT_EQ(t.runtime().find("lump"), nullptr);

    GameObject& later = t.make("later");
    Ref<GameObject> laterRef(&later);
    t.runtime().destroy(later, 0.5f);
    EXPECT_FALSE(later.destroyPending()) << "a delayed destruction is not due yet";
    // 0.45 s stays short of the 0.5 s delay; the further 0.1 s below passes it.
    t.seconds(0.45);
    EXPECT_TRUE(laterRef);
    t.seconds(0.1);
    EXPECT_FALSE(laterRef);
}

TEST(Lifecycle, ComponentsCanBeRemovedAlone) {
    test::TestRuntime t;
    GameObject& o = t.make("o");
    auto& rec = o.addComponent<HookRecorder>();
    Ref<HookRecorder> ref(&rec);
    o.removeComponent(rec);
    t.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<HookRecorder>(), nullptr);
    EXPECT_TRUE(t.log().contains("o destroying"));
}

TEST(Lifecycle, OnlyTypesWithHooksAreWalkedInTheOrderTheyWereAdded) {
    EXPECT_TRUE(TypeRegistry::of<FrameLogger>().hasFrame);
    EXPECT_TRUE(TypeRegistry::of<HookHeir>().hasLateFrame) << "a hook inherited from a base is still the type's";
    EXPECT_FALSE(TypeRegistry::of<Quiet>().hasFrame);
    EXPECT_FALSE(TypeRegistry::of<Quiet>().hasPhysicsStep);
    EXPECT_TRUE(TypeRegistry::of<HookRecorder>().hasPhysicsStep);
    EXPECT_FALSE(TypeRegistry::of<HookRecorder>().hasLateFrame);

    test::TestRuntime t;
    GameObject& a = t.make("a");
    GameObject& b = t.make("b");
    GameObject& c = t.make("c");
    // The order of adding is b, a, c, unlike the order in which the objects were made, so the log
    // shows which one counts.
    b.addComponent<HookHeir>();
    a.addComponent<Quiet>();
    auto& gone = a.addComponent<FrameLogger>();
    c.addComponent<FrameLogger>();
    t.frames(1);
    EXPECT_EQ(t.log().captured(), (Lines{"b frame", "a frame", "c frame", "b late", "a late", "c late"}));

    t.log().clearCapture();
    a.removeComponent(gone); // it still acts in this frame and is gone from the next
    t.make("d").addComponent<HookHeir>();
    // The first frame still has a and now ends with d, giving 8 lines; the second lacks a and
    // gives 6. Late hooks follow once the frame hooks of the same frame are done.
    t.frames(2);
    EXPECT_EQ(t.log().captured(), (Lines{"b frame", "a frame", "c frame", "d frame", "b late", "a late", "c late",
                                         "d late", "b frame", "c frame", "d frame", "b late", "c late", "d late"}));
}

} // namespace
} // namespace dig
