/*
 * Runs a TweenEngine inside a test runtime, frame by frame, and checks when tweens start, move,
 * end and call back. A tween is made through tweens(), set up by chaining on its handle, and
 * advances as the test steps frames; a plain t.frames(1) is a sixtieth of a second. Two helper
 * components put tweens beside routines: one waits for a tween's completion, the other races a
 * tween against a timed wait. The remaining tests cover delay, pause, kill, destroyed targets and
 * handles that outlive their tween.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig {

// Waits in a timed routine for a tween, the way the game's completion sequences do.
class TweenWaiter : public Component {
public:
    // Suspends until the tween is over, then leaves one log line that the test counts. A kill
    // resumes it just as a completion does.
    Routine waitFor(TweenHandle h) {
        co_await h.completion();
        runtime().log().write("tween over");
    }
};

DIG_REGISTER_TYPE(TweenWaiter, t) {}

// Starts a one-second tween and a one-second wait at the same moment, in the middle of a frame.
class TweenAndWait : public Component {
public:
    // Zero means not ended yet, so the test first checks that this has changed before comparing
    // the two frame numbers.
    std::uint64_t tweenEnded = 0;
    std::uint64_t waitEnded = 0;
    // Starts negative as a mark for "not sampled"; the move runs from 0 to 1, so a real sample
    // cannot be mistaken for it.
    float xAfterFirstFrame = -1.0f;
    void started() override {
        runtime().tweens().move(object(), {1, 0, 0}, 1.0f).onComplete([this] { tweenEnded = frameNow(); });
        startRoutine(waitOneSecond());
    }
    // Samples x once, late in the first frame, to show whether the new tween was already moved in
    // the frame that made it.
    void lateFrame() override {
        if (xAfterFirstFrame < 0.0f) xAfterFirstFrame = transform().position().x;
    }
    Routine waitOneSecond() {
        co_await wait(1.0);
        waitEnded = frameNow();
    }

private:
    // Frame numbers compare exactly, where times in seconds would need a tolerance that could hide
    // a tween ending one frame late.
    std::uint64_t frameNow() { return runtime().time().frameCount(); }
};

DIG_REGISTER_TYPE(TweenAndWait, t) {}

namespace {

class Tweens : public ::testing::Test {
protected:
    // Must stay above box, whose initialiser calls t.make: members are initialised in the order
    // they are declared.
    test::TestRuntime t;
    GameObject& box = t.make("box");
    TweenEngine& tweens() { return t.runtime().tweens(); }
    float x() const { return box.transform().position().x; }
};

TEST_F(Tweens, ZeroLengthTweenTakesItsEndValueAtTheNextUpdateNotAtOnce) {
    Image& image = box.addComponent<Image>();
    bool done = false;
    // Even with no length the tween waits for the next update, so onComplete can still be attached
    // before it fires.
    tweens().fade(image, 0.25f, 0.0f).onComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(image.alpha(), 1.0f);
    EXPECT_FALSE(done);
    t.frames(1);
    EXPECT_FLOAT_EQ(image.alpha(), 0.25f);
    EXPECT_TRUE(done);
}

TEST_F(Tweens, DelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    bool done = false;
    tweens().move(box, {10, 0, 0}, 1.0f).delay(0.5f).onComplete([&] { done = true; });
    t.frames(24); // 0.4 s
    EXPECT_FLOAT_EQ(x(), 0.0f);
    box.transform().setPosition({2, 0, 0});
    t.frames(36); // 1.0 s: half the move, eased out quadratically by default
    // The delay ended at 0.5 s with the box at 2, so half of the one-second move is done here.
    // Quadratic ease-out of 0.5 is 0.75, which gives 2 + 8 * 0.75 = 8. A start value taken when
    // the tween was made would give 7.5.
    EXPECT_NEAR(x(), 2.0f + 8.0f * 0.75f, 1e-3f);
    t.frames(29); // 1.483 s
    EXPECT_FALSE(done);
    t.frames(1); // 1.5 s, on the frame, not one late
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(Tweens, TweenMadeDuringAFrameKeepsTimeWithARoutineWaitMadeWithIt) {
    auto& c = box.addComponent<TweenAndWait>();
    t.seconds(1.5);
    EXPECT_FLOAT_EQ(c.xAfterFirstFrame, 0.0f); // no time had passed for it in its first frame
    EXPECT_NE(c.tweenEnded, 0u);
    EXPECT_EQ(c.tweenEnded, c.waitEnded);
}

TEST_F(Tweens, OneSecondTweenEndsOnTheFrameThatReachesOneSecondAtCommonRates) {
    for (const int hz : {30, 50, 60, 144}) {
        bool done = false;
        tweens().value(0.0f, 1.0f, 1.0f, [](float) {}).onComplete([&] { done = true; });
        const float dt = 1.0f / static_cast<float>(hz);
        // Stops one frame short: at 50 Hz that is 49 frames, or 0.98 s, and the tween must still
        // be running.
        for (int i = 0; i < hz - 1; ++i) t.runtime().frame(dt);
        EXPECT_FALSE(done) << hz << " Hz";
        t.runtime().frame(dt);
        EXPECT_TRUE(done) << hz << " Hz"; // float frame times must not push it a frame late
        // The callback refers to done, which lives for one pass. Expectations do not stop the
        // test, so a tween that ran late must be cleared before the next pass.
        tweens().killAll();
    }
}

TEST_F(Tweens, UnscaledTweenRunsWhileTheTimeScaleIsZeroAndScaledOneWaits) {
    GameObject& door = t.make("door");
    tweens().move(box, {10, 0, 0}, 1.0f).unscaled();
    tweens().move(door, {10, 0, 0}, 1.0f);
    // Set after both tweens are made, so the scale has to be read as they run. The scaled one
    // stands still but still counts as tweening.
    t.time().setTimeScale(0.0f);
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_FLOAT_EQ(door.transform().position().x, 0.0f);
    EXPECT_TRUE(tweens().isTweening(door));
}

TEST_F(Tweens, KillByTargetStopsItsTweensAndTheirCallbacksOnly) {
    GameObject& other = t.make("other");
    int updates = 0;
    bool completed = false;
    const TweenHandle h =
        tweens().move(box, {10, 0, 0}, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { completed = true; });
    tweens().scale(other, 2.0f, 1.0f);
    t.frames(30);
    const float stoppedAt = x();
    const int updatesBefore = updates;
    // kill returns how many tweens it ended. Without the complete flag the box stays where it was
    // and onComplete is not called.
    EXPECT_EQ(tweens().kill(box), 1);
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(x(), stoppedAt);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(h.hasEnded());
    EXPECT_FALSE(tweens().isTweening(box));
    EXPECT_FLOAT_EQ(other.transform().localScale().y, 2.0f);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    int completions = 0;
    tweens().move(box, {10, 0, 0}, 1.0f).delay(0.5f).onComplete([&] { ++completions; });
    t.frames(10); // still in its delay
    // The jump happens inside the call, with no frame in between, and it skips the rest of the
    // delay as well as the move.
    EXPECT_EQ(tweens().kill(box, true), 1);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_EQ(completions, 1);
    t.seconds(2.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, PausedTweenHoldsUntilResumed) {
    tweens().move(box, {10, 0, 0}, 1.0f).ease(Ease::Linear);
    t.frames(30);
    EXPECT_EQ(tweens().pause(box), 1);
    const float held = x();
    t.seconds(5.0);
    EXPECT_FLOAT_EQ(x(), held);
    EXPECT_TRUE(tweens().isTweening(box));
    EXPECT_EQ(tweens().resume(box), 1);
    // Time spent paused does not count: 30 frames before and 15 after make 0.75 s, and linear
    // easing puts x at 7.5.
    t.frames(15);
    EXPECT_NEAR(x(), 7.5f, 1e-3f);
}

TEST_F(Tweens, TweenOfADestroyedTargetEndsSilently) {
    GameObject& panel = t.make("panel");
    Text& label = panel.addComponent<Text>();
    int calls = 0;
    const TweenHandle move = tweens().move(box, {10, 0, 0}, 1.0f).onComplete([&] { ++calls; });
    const TweenHandle reveal = tweens().reveal(label, "hello", 1.0f).onComplete([&] { ++calls; });
    // The value tween has no property to write; passing &box ties its life to that object, so it
    // ends with it.
    tweens().value(0.0f, 1.0f, 1.0f, [](float) {}, &box).onComplete([&] { ++calls; });
    t.frames(10);
    t.runtime().destroy(box);
    // Destroys the component alone and leaves its panel alive, so the reveal must follow the Text
    // and not the object that carries it.
    t.runtime().destroy(label);
    t.frames(1); // they go at the end of this frame
    int updatesAfter = 0;
    tweens().value(0.0f, 1.0f, 0.5f, [&](float) { ++updatesAfter; });
    t.seconds(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(move.hasEnded());
    EXPECT_TRUE(reveal.hasEnded());
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_GT(updatesAfter, 0); // the engine runs on
}

TEST_F(Tweens, CallbacksMayStartAndKillTweensWhileTheEngineRuns) {
    GameObject& b = t.make("b");
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 200; ++i) spawned.push_back(&t.make(std::to_string(i)));
    bool bCompleted = false;
    int selfKilledCompletions = 0;
    // The box's tween was made first and so completes first. Its callback kills b's tween in the
    // very frame that one was due to complete, and the later callback must not run.
    tweens().move(box, {1, 0, 0}, 0.5f).onComplete([&] {
        for (GameObject* s : spawned) tweens().move(*s, {5, 0, 0}, 1.0f); // storage grows under the loop
        tweens().kill(b);
    });
    tweens().move(b, {1, 0, 0}, 0.5f).onComplete([&] { bCompleted = true; });
    // Declared ahead of the chain so that the lambda can capture it by reference; it is assigned
    // before the first frame calls onUpdate.
    TweenHandle self;
    self = tweens().value(0.0f, 1.0f, 0.5f, [](float) {}).onUpdate([&] { self.kill(); }).onComplete([&] {
        ++selfKilledCompletions;
    });
    t.seconds(0.5);
    EXPECT_FALSE(bCompleted);
    EXPECT_EQ(selfKilledCompletions, 0);
    // Just the 200 moves started by the callback are left. They began at 0.5 s, so the next full
    // second brings them to 5.
    EXPECT_EQ(tweens().activeCount(), spawned.size());
    t.seconds(1.0);
    for (GameObject* s : spawned) EXPECT_FLOAT_EQ(s->transform().position().x, 5.0f);
}

TEST_F(Tweens, TweensCompleteInTheOrderTheyWereMadeAlsoWhenStorageIsReused) {
    std::vector<std::string> order;
    auto run = [&](const std::vector<std::string>& names) {
        // Each callback keeps its own copy of the name. The run lasts 0.25 s against 0.2 s tweens,
        // so a batch is finished and its storage free before the next one starts.
        for (const auto& n : names) tweens().value(0.0f, 1.0f, 0.2f, [](float) {}).onComplete([&, n] { order.push_back(n); });
        t.seconds(0.25);
    };
    run({"a", "b", "c"});
    run({"d", "e", "f"}); // takes the freed storage back in another order
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(Tweens, RoutineWaitsForCompletionOrKill) {
    auto& waiter = box.addComponent<TweenWaiter>();
    GameObject& other = t.make("other");
    waiter.startRoutine(waiter.waitFor(tweens().move(other, {1, 0, 0}, 1.0f)));
    t.seconds(0.9);
    EXPECT_FALSE(t.log().contains("tween over"));
    t.seconds(0.2);
    EXPECT_EQ(t.log().count("tween over"), 1);

    const TweenHandle h = tweens().move(other, {2, 0, 0}, 10.0f);
    waiter.startRoutine(waiter.waitFor(h));
    t.frames(5);
    h.kill();
    // The routine is given one frame after the kill to resume and write its line.
    t.frames(1);
    EXPECT_EQ(t.log().count("tween over"), 2);
}

TEST_F(Tweens, InertHandleIgnoresSettingsAfterItsTweenEnded) {
    const TweenHandle first = tweens().move(box, {1, 0, 0}, 0.0f);
    t.frames(1);
    // The next tween reuses the storage; the old handle must not reach it.
    GameObject& other = t.make("other");
    const TweenHandle second = tweens().move(other, {1, 0, 0}, 1.0f);
    // Had these settings reached the second tween, its x after 30 frames would be 0 because of the
    // delay, or 0.5 with linear easing, not 0.75.
    first.delay(5.0f).ease(Ease::Linear);
    first.kill();
    EXPECT_TRUE(first.hasEnded());
    EXPECT_TRUE(second.isPlaying());
    t.frames(30);
    EXPECT_NEAR(other.transform().position().x, 0.75f, 1e-3f); // still default easing, no delay
    // A handle that never belonged to a tween also reads as ended, so callers need no separate
    // test for an empty one.
    EXPECT_TRUE(TweenHandle{}.hasEnded());
}

} // namespace
} // namespace dig
