/*
 * Exercises the screenshot helper, the time scale keys and the companion that walks to a target,
 * with simulated key presses and fixed time steps. Screenshot tests pair a private data folder
 * with a runtime built on it; the folder must outlive the runtime, and a second runtime on the
 * same folder plays the part of a restart. Results are read from the log, the capture service, the
 * time scale and the walker's position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "dressing/KeyPressPaused.h"
#include "dressing/PlayerFollower.h"
#include "dressing/ScreenShotScript.h"
#include "platform/anim/Animation.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ScreenCapture.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

constexpr float kStep = 0.02f; // one physics step per frame

// Owns one data folder path and deletes whatever is there at the end. The process id keeps test
// processes running side by side apart, and the counter separates folders within one process.
struct DataFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("digsite-shots-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    ~DataFolder() {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    RuntimeConfig config() const {
        RuntimeConfig c = test::TestRuntime::defaults();
        c.dataDir = dir;
        return c;
    }
    static inline int next = 0;
};

struct Camera {
    test::TestRuntime t;
    ScreenShotScript* shots = nullptr;
    explicit Camera(RuntimeConfig c) : t(std::move(c)) {
        shots = &t.make("Shots").addComponent<ScreenShotScript>();
        // One frame runs before the test touches the script; after it, lastImageNumber() already
        // reflects the pictures of an earlier run.
        step(1);
    }
    void step(int n) { t.runtime().advanceFrames(n, kStep); }
    // Presses for one frame, then runs two after the release, because a release can be seen both
    // by its own frame and by the next physics step. With a single frame the second sighting would
    // be missed.
    void tap(const char* key) {
        auto& keys = t.runtime().service<Keyboard>();
        keys.press(key);
        step(1);
        keys.release(key);
        step(2);
    }
    std::vector<std::string> requested() {
        std::vector<std::string> names;
        for (const auto& r : t.runtime().service<ScreenCapture>().take())
            names.push_back(r.file.filename().string());
        return names;
    }
};

TEST(ScreenShots, NumbersGoOnAfterARestartAndEachReleaseIsSeenByTheFrameAndTheNextStep) {
    DataFolder data;
    {
        // The inner scope destroys this runtime before the second one opens the same folder, as
        // quitting and restarting would.
        Camera c(data.config());
        c.tap("F");
        EXPECT_EQ(c.t.log().count("Taking Screen Shot"), 2)
            << "the frame and the next physics step see the release";
        EXPECT_EQ(c.t.log().count("Done Screen Shot Capture"), 2);
        // One tap takes two pictures, so the numbering stands at 2 and the next file is "Image
        // 3.png".
        EXPECT_EQ(c.shots->lastImageNumber(), 2);
    }
    Camera again(data.config());
    EXPECT_EQ(again.shots->lastImageNumber(), 2);
    again.shots->TakeScreenShot();
    const std::vector<std::string> names = again.requested();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Image 3.png");
    EXPECT_EQ(again.t.runtime().service<ScreenCapture>().screenshotFolder(), data.dir / "screenshots");
}

TEST(ScreenShots, APrefixThatLeavesTheFolderIsRefusedWithOneLine) {
    DataFolder data;
    Camera c(data.config());
    // The file name is the prefix, the number and ".png". The slashes make it a path, so the
    // capture service turns it down, while the script still logs that it is done.
    c.shots->ImagePrefix = "../../escaped ";
    c.shots->TakeScreenShot();
    EXPECT_TRUE(c.requested().empty());
    EXPECT_EQ(c.t.log().count("screen capture refused: \"../../escaped 1.png\" is not a file name"), 1);
    EXPECT_TRUE(c.t.log().contains("Done Screen Shot Capture"));
}

TEST(ScreenShots, PPausesAndResumesTheGame) {
    DataFolder data;
    Camera c(data.config());
    c.tap("P");
    EXPECT_EQ(c.t.time().timeScale(), 0.0f);
    EXPECT_TRUE(c.t.log().contains("Pause"));
    c.tap("P");
    EXPECT_EQ(c.t.time().timeScale(), 1.0f);
    EXPECT_TRUE(c.t.log().contains("Resume"));
}

TEST(ScreenShots, RecordingTakesAPicturePerTwelfthOfASecondUntilO) {
    DataFolder data;
    Camera c(data.config());
    c.tap("I");
    EXPECT_TRUE(c.shots->TakingScreenShots);
    // 60 steps of 0.02 s are 1.2 s, or about 14 pictures at twelve a second. The freeze around
    // each picture and the rounding to whole frames shift the count, hence the range of 10 to 16.
    c.step(60); // frozen for each picture, then resumed the frame after
    const int recorded = c.t.log().count("Taking Screen Shot");
    EXPECT_GE(recorded, 10);
    EXPECT_LE(recorded, 16);
    EXPECT_EQ(c.t.log().count("Out of Screen Shot"), recorded);
    c.tap("O");
    // Counted again after the tap, because the frames inside tap() may still add pictures to those
    // in recorded.
    const int atStop = c.t.log().count("Taking Screen Shot");
    c.step(60);
    EXPECT_EQ(c.t.log().count("Taking Screen Shot"), atStop);
    EXPECT_FALSE(c.shots->TakingScreenShots);
    EXPECT_EQ(c.t.time().timeScale(), 1.0f);
}

struct SpeedCase {
    const char* key;
    float scale;
};

class SlowMotion : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SlowMotion, TheKeyGoingDownSetsTheTimeScale) {
    test::TestRuntime t;
    t.make("Keys").addComponent<KeyPressPaused>();
    // Starts from a scale that no key sets, so even key 0, which gives 1.0, has to make a visible
    // change.
    t.time().setTimeScale(0.5f);
    t.runtime().service<Keyboard>().press(GetParam().key);
    t.frames(2);
    EXPECT_FLOAT_EQ(t.time().timeScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Keys, SlowMotion,
                         ::testing::Values(SpeedCase{"7", 0.0f}, SpeedCase{"8", 0.05f}, SpeedCase{"9", 0.3f},
                                           SpeedCase{"0", 1.0f}),
                         [](const auto& info) { return std::string("key") + info.param.key; });

// A companion on flat ground, its target 15 m ahead.
struct Walk : ::testing::Test {
    test::TestRuntime t;
    GameObject* walker = nullptr;
    GameObject* target = nullptr;
    PlayerFollower* follower = nullptr;
    Animation* animation = nullptr;

    void SetUp() override {
        GameObject& ground = t.make("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the walker
        // starts.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({100, 1, 100});
        t.runtime().service<PhysicsWorld>();
        walker = &t.make("Walker");
        walker->addComponent<CharacterMover>();
        animation = &walker->addComponent<Animation>();
        animation->clips = {clip("idle", 60.0f), clip("walk", 0.5f)};
        target = &t.make("Target");
        target->transform().setPosition({0, 0, 15});
        follower = &walker->addComponent<PlayerFollower>();
        follower->Idle = "idle";
        follower->Walk = "walk";
        follower->targetPlayer = target;
        follower->maxForwardSpeed = 0.3f; // walks at 3 m/s
    }
    static AnimationClip clip(const char* name, float seconds) {
        AnimationClip c;
        c.name = name;
        // Both keys hold scale 1, so a clip has a name and a length but does not alter the walker.
        c.tracks.push_back({"", AnimatedValue::Scale, {{0.0f, glm::vec3(1)}, {seconds, glm::vec3(1)}}});
        return c;
    }
    void step(int n) { t.runtime().advanceFrames(n, kStep); }
};

TEST_F(Walk, WalksOnTheGroundUntilNearThenIdlesForGood) {
    // 51 steps are 1.02 s, and at 3 m/s that is about 3 m; the tolerance absorbs a frame lost at
    // the start.
    step(51);
    EXPECT_EQ(animation->playing(), "walk");
    EXPECT_TRUE(t.log().contains("Inside Inner IF"));
    EXPECT_NEAR(walker->transform().position().z, 3.0f, 0.3f);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.05f) << "stays on the ground";
    // About 9 m remain until the walker is 3 m from the target, which takes 3 s; 250 steps give it
    // 5 s.
    step(250);
    EXPECT_TRUE(follower->near());
    EXPECT_EQ(animation->playing(), "idle");
    const glm::vec3 stopped = walker->transform().position();
    EXPECT_LE(glm::distance(stopped, target->transform().position()), 3.0f + 0.1f);
    target->transform().setPosition({0, 0, 30});
    step(50);
    EXPECT_EQ(walker->transform().position(), stopped) << "once near it never walks again";
}

// At 25 m the distance is still logged, but the outer range check fails, so the walker neither
// moves nor leaves its idle clip. The 15 m of the fixture is within range.
TEST_F(Walk, AFollowerOutOfRangeStandsStill) {
    target->transform().setPosition({0, 0, 25});
    step(50);
    EXPECT_EQ(walker->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(animation->playing(), "idle");
    EXPECT_FALSE(follower->near());
    EXPECT_TRUE(t.log().contains("Distance: 25"));
    EXPECT_FALSE(t.log().contains("InSide Outer IF"));
}

} // namespace
} // namespace dig
