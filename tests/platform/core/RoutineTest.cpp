/*
 * Checks routines, which are coroutines that the runtime resumes, and calls delayed by name. A
 * routine runs up to its first wait as soon as it is started, and later frames carry it on when
 * its wait is over. The component below logs a line after each wait, so the log shows how far a
 * routine came. Tests end routines by letting them finish, by handle, by switching the object off
 * or by destroying it, while delayed calls outlast the object being off.
 */
#include <gtest/gtest.h>

#include "platform/data/Reflect.h"
#include "support/TestRuntime.h"

namespace dig {

// A small sequence like the game's completion routines: log, wait, log.
class Sequencer : public Component {
public:
    int calls = 0;
    void say(const std::string& s) { runtime().log().write(s); }
    Routine scaledSteps() {
        say("begin");
        co_await wait(0.5);
        say("half a second");
        co_await nextFrame();
        say("next frame");
        // The outer routine stays here until inner has finished its own wait of 1 s.
        co_await inner();
        say("after inner");
    }
    Routine inner() {
        co_await wait(1.0);
        say("inner done");
    }
    Routine realTime() {
        co_await waitUnscaled(1.0);
        say("real second");
    }
    Routine waitFor(bool* flag) {
        // Only the pointer is captured, so the flag has to outlive the routine.
        co_await until([flag] { return *flag; });
        say("flag seen");
    }
    void Ping() { ++calls; }
};

DIG_REGISTER_TYPE(Sequencer, t) {
    // callLater finds the method by this registered name.
    t.method("Ping", &Sequencer::Ping);
}

namespace {

TEST(Routine, RunsAtOnceToItsFirstWaitThenResumesAsTimePasses) {
    test::TestRuntime t;
    auto& s = t.make("seq").addComponent<Sequencer>();
    s.startRoutine(s.scaledSteps());
    EXPECT_TRUE(t.log().contains("begin"));
    t.seconds(0.45);
    EXPECT_FALSE(t.log().contains("half a second"));
    // 0.45 + 0.05 s reaches the wait of 0.5 s; the line after nextFrame needs one more frame.
    t.seconds(0.05);
    EXPECT_TRUE(t.log().contains("half a second"));
    EXPECT_FALSE(t.log().contains("next frame"));
    t.frames(1);
    EXPECT_TRUE(t.log().contains("next frame"));
    t.seconds(1.0);
    EXPECT_TRUE(t.log().contains("inner done"));
    EXPECT_TRUE(t.log().contains("after inner"));
    EXPECT_EQ(t.runtime().routines().running(), 0u);
}

TEST(Routine, ScaledWaitsStopWithTimeButRealTimeWaitsDoNot) {
    test::TestRuntime t;
    auto& s = t.make("seq").addComponent<Sequencer>();
    // At scale 0 the wait of 0.5 scaled seconds cannot end, while 2 s of frames are enough for the
    // unscaled 1 s.
    t.time().setTimeScale(0.0f);
    s.startRoutine(s.scaledSteps());
    s.startRoutine(s.realTime());
    t.seconds(2.0);
    EXPECT_TRUE(t.log().contains("real second"));
    EXPECT_FALSE(t.log().contains("half a second"));
}

TEST(Routine, SwitchingTheObjectOffEndsItsRoutines) {
    test::TestRuntime t;
    GameObject& parent = t.make("parent");
    auto& s = t.make("seq", &parent).addComponent<Sequencer>();
    bool flag = false;
    s.startRoutine(s.scaledSteps());
    s.startRoutine(s.waitFor(&flag));
    t.seconds(0.2);
    parent.setActive(false); // off through the parent
    parent.setActive(true);
    // Set after the switching so that a routine still alive would see the flag and log it.
    flag = true;
    t.seconds(2.0);
    EXPECT_FALSE(t.log().contains("half a second"));
    EXPECT_FALSE(t.log().contains("flag seen"));
    EXPECT_EQ(t.runtime().routines().running(), 0u);
    // A switched-off object cannot start one.
    parent.setActive(false);
    EXPECT_FALSE(s.startRoutine(s.scaledSteps()));
}

TEST(Routine, StoppedByHandleOrByDestroyingTheComponent) {
    test::TestRuntime t;
    GameObject& o = t.make("seq");
    auto& s = o.addComponent<Sequencer>();
    const RoutineHandle h = s.startRoutine(s.realTime());
    s.stopRoutine(h);
    bool flag = false;
    s.startRoutine(s.waitFor(&flag));
    t.runtime().destroy(o);
    t.frames(1);
    flag = true;
    t.seconds(1.5);
    EXPECT_FALSE(t.log().contains("real second"));
    EXPECT_FALSE(t.log().contains("flag seen"));
}

TEST(DelayedCall, CallsByNameAfterTheDelayAndCanBeCancelled) {
    test::TestRuntime t;
    GameObject& o = t.make("o");
    auto& s = o.addComponent<Sequencer>();
    s.callLater("Ping", 0.5f);
    EXPECT_TRUE(s.isCallPending("Ping"));
    t.seconds(0.4);
    EXPECT_EQ(s.calls, 0);
    o.setActive(false); // delayed calls go on while the object is off
    t.seconds(0.2);
    EXPECT_EQ(s.calls, 1);
    EXPECT_FALSE(s.isCallPending("Ping"));

    // First call after 0.1 s, then one each 0.25 s: 0.1, 0.35 and 0.6 fall within 0.65 s, so 3
    // calls join the earlier one. The object is still off.
    s.callLater("Ping", 0.1f, 0.25f); // repeating
    t.seconds(0.65);
    EXPECT_EQ(s.calls, 4);
    s.cancelCall("Ping");
    t.seconds(1.0);
    EXPECT_EQ(s.calls, 4);

    s.callLater("NoSuchMethod", 0.1f);
    EXPECT_TRUE(t.log().contains("delayed call skipped: Sequencer has no method NoSuchMethod"));
}

} // namespace
} // namespace dig
