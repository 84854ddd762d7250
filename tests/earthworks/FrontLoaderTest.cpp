#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "earthworks/EarthworksSite.h"
#include "earthworks/FrontLoader.h"
#include "earthworks/JointStep.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/MeshCollider.h"

namespace dig {
namespace {

// A loader on a kinematic body; its bucket trigger sits 2 m in front. Moving the loader moves the trigger onto
// stones, into the placing area and out again, as driving would.
struct LoaderSite : test::EarthworksSite {
    GameObject* loader = nullptr;
    GameObject* bucket = nullptr;
    GameObject *arm = nullptr, *shell = nullptr, *carry = nullptr;
    FrontLoader* fl = nullptr;
    RigidBody* rb = nullptr;

    explicit LoaderSite(int level) : EarthworksSite(level) {
        loader = &make("Loader");
        rb = &kinematic(*loader);
        arm = &make("Arm", loader, {0, 1, 1});
        shell = &make("Shell", arm);
        bucket = &box("Bucket", {0, 1, 2}, {1, 1, 1}, true, loader);
        carry = &make("Carry", bucket, {0, 0.5f, 0.2f});
        fl = &bucket->addComponent<FrontLoader>();
        fl->front = arm;
        fl->hand = shell;
        fl->objPos = carry;
        fl->Loader = loader;
        fl->frontAngleMin = -40.0f;
        fl->handAngleMax = 60.0f;
        tracker->fl = bucket;
        steps(1);
    }
    /// Puts the bucket trigger at a world point (x, z) and lets one step see it.
    void bucketAt(float x, float z) {
        loader->transform().setPosition({x, 0, z - 2});
        steps(1);
    }
    GameObject& stone(const std::string& name, glm::vec3 at) {
        GameObject& s = tagged(make(name, nullptr, at), "PickAble");
        auto& shape = s.addComponent<MeshCollider>();
        shape.setConvex(true);
        shape.setVertices({{-0.3f, -0.3f, -0.3f}, {0.3f, -0.3f, -0.3f}, {-0.3f, 0.3f, -0.3f}, {0.3f, 0.3f, -0.3f},
                           {-0.3f, -0.3f, 0.3f},  {0.3f, -0.3f, 0.3f},  {-0.3f, 0.3f, 0.3f},  {0.3f, 0.3f, 0.3f}});
        shape.setTrigger(true);
        return s;
    }
    [[nodiscard]] bool frozen() const { return rb->constraints() == Freeze::all; }
};

TEST(FrontLoader, TakesAStoneLiftsItPlacesItInTheNextSlotAndTheSecondStoneCompletes) {
    LoaderSite s(4);
    GameObject& s1 = s.stone("Stone1", {0, 1, 6});
    GameObject& s2 = s.stone("Stone2", {0, 1, 6.3f});
    GameObject& area = s.tagged(s.box("Area", {6, 1, 2}, {2, 2, 2}, true), "position1");
    GameObject& slot0 = s.make("Slot0", &area, {-0.5f, 0, 0});
    slot0.transform().setLocalEulerAngles({0, 30, 0});
    GameObject& slot1 = s.make("Slot1", &area, {0.5f, 0, 0});

    s.bucketAt(0, 6);
    GameObject* first = s.fl->stone.get();
    ASSERT_NE(first, nullptr);
    GameObject* other = first == &s1 ? &s2 : &s1;
    EXPECT_EQ(first->transform().parent(), &s.bucket->transform());
    EXPECT_EQ(first->transform().localPosition(), s.carry->transform().localPosition());
    EXPECT_EQ(first->tag(), "Untagged");
    EXPECT_EQ(other->tag(), "PickAble") << "a second stone touched while one is carried is ignored";
    EXPECT_EQ(other->transform().parent(), nullptr);
    EXPECT_TRUE(s.frozen());
    s.seconds(1.9);
    EXPECT_TRUE(s.frozen()) << "frozen until the arm is up";
    s.seconds(0.2);
    EXPECT_FALSE(s.frozen());
    EXPECT_NEAR(joints::angleOf(s.arm->transform(), joints::EulerAxis::X), -40.0f, 1e-3f);

    s.bucketAt(6, 2);
    EXPECT_EQ(first->transform().parent(), &area.transform());
    EXPECT_EQ(s.fl->count, 1);
    EXPECT_EQ(s.percent->text, "50%");
    EXPECT_TRUE(s.frozen());
    s.seconds(1.1);
    EXPECT_NEAR(glm::distance(first->transform().localPosition(), slot0.transform().localPosition()), 0.0f, 1e-4f);
    EXPECT_TRUE(s.frozen()) << "frozen until the bucket has tipped";
    s.seconds(1.0);
    EXPECT_FALSE(s.frozen());

    s.bucketAt(12, 2); // leaving the area lowers arm and bucket and leaves the stone, solid, in its slot
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(first->transform().position(), slot0.transform().position()), 0.0f, 1e-4f);
    s.seconds(0.6);
    EXPECT_FALSE(first->getComponent<MeshCollider>()->isTrigger());
    EXPECT_EQ(s.fl->stone.get(), nullptr);

    s.bucketAt(6, 2); // without a stone the area does nothing, and the placed stone is never taken again
    s.bucketAt(12, 2);
    EXPECT_EQ(s.fl->count, 1);
    EXPECT_FALSE(s.frozen());
    EXPECT_EQ(s.fl->stone.get(), nullptr);

    s.bucketAt(0, 6.3f);
    EXPECT_EQ(s.fl->stone.get(), other);
    s.seconds(2.1);
    s.bucketAt(6, 2);
    EXPECT_EQ(s.fl->count, 2);
    s.seconds(0.06);
    EXPECT_FALSE(s.completed());
    s.seconds(0.06);
    EXPECT_TRUE(s.completed());
    s.seconds(1.0);
    EXPECT_NEAR(glm::distance(other->transform().localPosition(), slot1.transform().localPosition()), 0.0f, 1e-4f);
}

// The arm takes 0.5 s to come down after a placing; a stone taken meanwhile must stay the carried one (a
// trigger in the bucket), and only the placed stone turns solid.
TEST(FrontLoader, AStoneTakenWhileTheArmComesDownStaysInTheBucket) {
    LoaderSite s(4);
    GameObject& s1 = s.stone("Stone1", {0, 1, 6});
    GameObject& s2 = s.stone("Stone2", {14, 1, 2});
    GameObject& area = s.tagged(s.box("Area", {6, 1, 2}, {2, 2, 2}, true), "position1");
    s.make("Slot0", &area, {-0.5f, 0, 0});
    s.bucketAt(0, 6);
    s.seconds(2.1);
    s.bucketAt(6, 2);
    s.seconds(2.1);
    s.bucketAt(10, 2); // leaves the area: the arm starts down
    s.steps(5);
    s.bucketAt(14, 2); // and the next stone is reached 0.12 s later
    EXPECT_EQ(s.fl->stone.get(), &s2);
    s.seconds(0.6);
    EXPECT_FALSE(s1.getComponent<MeshCollider>()->isTrigger());
    EXPECT_TRUE(s2.getComponent<MeshCollider>()->isTrigger());
    EXPECT_EQ(s.fl->stone.get(), &s2);
    EXPECT_EQ(s2.transform().parent(), &s.bucket->transform());
}

TEST(FrontLoader, LeavingTheAreaDuringTheSlideStillLeavesTheStoneInItsSlot) {
    LoaderSite s(4);
    s.stone("Stone1", {0, 1, 6});
    GameObject& area = s.tagged(s.box("Area", {6, 1, 2}, {2, 2, 2}, true), "position1");
    GameObject& slot = s.make("Slot0", &area, {-0.5f, 0, 0.5f});
    s.bucketAt(0, 6);
    GameObject* carried = s.fl->stone.get();
    s.seconds(2.1);
    s.bucketAt(6, 2);
    s.seconds(0.3);
    s.bucketAt(12, 2); // pushed out 0.3 s into the 1 s slide
    s.seconds(1.5);
    EXPECT_EQ(carried->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(carried->transform().position(), slot.transform().position()), 0.0f, 1e-4f);
}

TEST(FrontLoader, CollectsEveryPick123ObjectAndTheTwentyFifthCompletes) {
    LoaderSite s(11);
    GameObject& first = s.tagged(s.box("Toy", {3, 1, 6}, {0.4f, 0.4f, 0.4f}), "Pick123");
    s.bucketAt(3, 6);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(s.percent->text, "9%") << "each collected object shows at once on the tracker";
    s.fl->count1 = 0.0f;
    for (int i = 0; i < 24; ++i) s.tagged(s.box("Toy" + std::to_string(i), {0, 1, 6}, {0.4f, 0.4f, 0.4f}), "Pick123");
    GameObject& last = s.tagged(s.box("Toy24", {0, 1, 12}, {0.4f, 0.4f, 0.4f}), "Pick123");

    s.bucketAt(0, 6);
    EXPECT_FLOAT_EQ(s.fl->count1, 24.0f);
    EXPECT_TRUE(s.t.log().contains("24"));
    s.seconds(1.0);
    EXPECT_FALSE(s.completed()) << "the 24th leaves the level running";

    s.bucketAt(0, 12);
    EXPECT_FALSE(last.activeSelf());
    EXPECT_FLOAT_EQ(s.fl->count1, 25.0f);
    EXPECT_TRUE(s.t.log().contains("25"));
    s.seconds(0.12);
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(s.fl->count, 0) << "collecting places no stones";
}

// Every step of the stone's way sounds on the loader's own source: scooped up, sliding off the tipped
// bucket, set in its slot when the slide ends; a collected object pops. Without a source the loader works
// on in silence and says so once.
TEST(FrontLoader, ScoopSlideSetAndCollectEachPlayTheirSound) {
    LoaderSite s(4);
    auto& source = s.bucket->addComponent<AudioSource>();
    s.stone("Stone1", {0, 1, 6});
    GameObject& area = s.tagged(s.box("Area", {6, 1, 2}, {2, 2, 2}, true), "position1");
    s.make("Slot0", &area, {-0.5f, 0, 0});
    s.bucketAt(0, 6);
    EXPECT_EQ(source.lastPlayed(), "stoneScoop");
    EXPECT_EQ(source.playCount(), 1);
    s.seconds(2.1);
    s.bucketAt(6, 2);
    EXPECT_EQ(source.lastPlayed(), "stoneSlide");
    s.seconds(0.9);
    EXPECT_EQ(source.playCount(), 2) << "set only when the stone reaches its slot";
    s.seconds(0.2);
    EXPECT_EQ(source.lastPlayed(), "stoneThump");
    EXPECT_EQ(source.playCount(), 3);
    s.bucketAt(12, 2);
    s.seconds(1.0);
    EXPECT_EQ(source.playCount(), 3) << "leaving the area after the stone is set plays nothing more";

    s.tagged(s.box("Toy", {20, 1, 6}, {0.4f, 0.4f, 0.4f}), "Pick123");
    s.bucketAt(20, 6);
    EXPECT_EQ(source.lastPlayed(), "giftPop");

    LoaderSite quiet(11);
    quiet.tagged(quiet.box("Toy1", {3, 1, 6}, {0.4f, 0.4f, 0.4f}), "Pick123");
    quiet.tagged(quiet.box("Toy2", {3, 1, 9}, {0.4f, 0.4f, 0.4f}), "Pick123");
    quiet.bucketAt(3, 6);
    quiet.bucketAt(3, 9);
    EXPECT_FLOAT_EQ(quiet.fl->count1, 2.0f);
    EXPECT_EQ(quiet.t.log().count("FrontLoader: Loader/Bucket has no audio source"), 1);
}

} // namespace
} // namespace dig
