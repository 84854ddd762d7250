/*
 * Loads a small scene from JSON text, moves the runtime forward in simulated time and compares
 * what an Animation writes to the transforms with values worked out from its keys. The fixture
 * loads the scene and runs one frame before each of its tests, so the "wave" clip is already under
 * way when a test body starts. The last test uses no fixture: it feeds the loader a bad clip and
 * expects an exception.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

// A figure whose arm swings from 0 to 90 degrees and whose body rises 1 m over one second.
struct Figure : ::testing::Test {
    test::TestRuntime t;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    Animation* animation = nullptr;

    void SetUp() override {
        // A track's path is relative to the object that carries the Animation, so "Arm" means
        // Body/Arm, and a track without a path moves Body itself.
        t.loadJson(R"({"name": "figure", "objects": [
          {"name": "Body", "components": [{"type": "Animation", "clip": "wave", "playOnStart": true, "clips": [
            {"name": "wave", "tracks": [
              {"path": "Arm", "value": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]},
              {"value": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]},
            {"name": "bounce", "loop": true, "tracks": [
              {"value": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}]}],
           "children": [{"name": "Arm"}]}]})");
        t.frames(1);
        body = t.scene().findPath("Body");
        arm = t.scene().findPath("Body/Arm");
        animation = body->getComponent<Animation>();
    }
    void seconds(float s) { t.runtime().advance(s, 0.01f); }
};

TEST_F(Figure, AClipFromSceneDataPlaysOnceAndStopsOnItsLastKeys) {
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->playing(), "wave");
    seconds(0.5f);
    // Halfway between the keys 0 and 90 lies 45. The tolerance of 2 degrees is about 0.02 s of
    // swing, which leaves room for the frame run in SetUp.
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 45.0f, 2.0f);
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.02f);
    seconds(1.0f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-5f);
}

TEST_F(Figure, ALoopingClipStartsOverAndPlayingItAgainDoesNotRewind) {
    animation->play("bounce");
    seconds(0.7f);
    EXPECT_TRUE(animation->isPlaying("bounce"));
    // 0.7 s less one round of 0.5 s leaves 0.2 s, and 1 + 0.2 / 0.5 gives a scale of 1.4.
    EXPECT_NEAR(body->transform().localScale().x, 1.4f, 0.05f) << "0.2 s into its second round";
    animation->play("bounce");
    EXPECT_NEAR(animation->clipTime(), 0.2f, 0.02f);
    // The argument overrides the clip's own loop flag and keeps the time: 0.3 s of the round
    // remain, so 0.4 s passes its end. After a rewind the clip would still be playing.
    animation->play("bounce", false);
    seconds(0.4f);
    EXPECT_FALSE(animation->isPlaying()) << "asked to play once, it ends at the end of this round";
}

TEST_F(Figure, SwitchingClipsStartsTheNewOneAtOnceAndUnknownNamesAreLogged) {
    seconds(0.3f);
    animation->play("bounce");
    EXPECT_EQ(animation->clipTime(), 0.0f);
    EXPECT_EQ(body->transform().localScale(), glm::vec3(1.0f));
    animation->play("dance");
    EXPECT_TRUE(t.log().contains("Animation: no clip \"dance\" on Body"));
    EXPECT_TRUE(animation->isPlaying("bounce"));
}

TEST(AnimationData, KeysOutOfOrderAreALoadError) {
    test::TestRuntime t;
    const std::string scene =
        R"({"name": "bad", "objects": [{"name": "A", "components": [{"type": "Animation",
      "clips": [{"name": "x", "tracks": [{"keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 1, 1]}]}]}]}]}]})";
    try {
        t.loadJson(scene);
        // FAIL returns from the test and by default throws nothing, so the handler below sees only
        // the loader's error.
        FAIL() << "expected a load error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("keys in time order"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace dig
