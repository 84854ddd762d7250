/*
 * Pins down how long the keyboard reports that a key went down or up. A watcher component logs
 * those reports from its frame and physics callbacks, and the test compares the whole log, which
 * also fixes their order. The second test asks the service directly after each frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"
#include "support/TestRuntime.h"

namespace dig {

/// Writes what the keyboard says about "F" in every frame and physics step.
class KeyWatcher : public Component {
public:
    void frame() override { note("frame"); }
    void physicsStep() override { note("step"); }

private:
    // The prefix shows which callback saw the change, so one log covers both.
    void note(const char* where) {
        const Keyboard& k = runtime().service<Keyboard>();
        if (k.wentDown("F")) runtime().log().write(std::string(where) + " down");
        if (k.wentUp("F")) runtime().log().write(std::string(where) + " up");
    }
};

DIG_REGISTER_TYPE(KeyWatcher, t) {}

namespace {

using Lines = std::vector<std::string>;

TEST(Keyboard, AKeyWentDownAndUpForOneFrameAndTheStepsBeforeTheNextSampling) {
    test::TestRuntime t;
    t.make("Watcher").addComponent<KeyWatcher>();
    auto& keys = t.runtime().service<Keyboard>();
    t.runtime().advanceFrames(1, 0.02f);
    keys.press("F");
    t.runtime().advanceFrames(1, 0.02f);
    EXPECT_TRUE(keys.isDown("F"));
    t.runtime().advanceFrames(1, 0.02f);
    keys.release("F");
    // Three frames pass, yet the log below holds a single "up" pair: the report ends with the next
    // sampling.
    t.runtime().advanceFrames(3, 0.02f);
    EXPECT_FALSE(keys.isDown("F"));
    EXPECT_EQ(t.log().captured(), (Lines{"frame down", "step down", "frame up", "step up"}));
}

TEST(Keyboard, ARepeatedPressWhileHeldIsNotANewPress) {
    test::TestRuntime t;
    auto& keys = t.runtime().service<Keyboard>();
    keys.press("7");
    t.frames(1);
    EXPECT_TRUE(keys.wentDown("7"));
    keys.press("7");
    t.frames(1);
    EXPECT_FALSE(keys.wentDown("7"));
    keys.release("7");
    // The second release finds the key already up and adds nothing.
    keys.release("7");
    t.frames(1);
    EXPECT_TRUE(keys.wentUp("7"));
    t.frames(1);
    EXPECT_FALSE(keys.wentUp("7"));
}

} // namespace
} // namespace dig
