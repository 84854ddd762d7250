/*
 * Drives a character by explicit move calls and checks where it ends up. The fixture stands the
 * walker at height 2 above ground whose top is at 0, and runs one step before each test. After
 * that no test steps the world: positions and the grounded flag are read right after move returns.
 */
#include <gtest/gtest.h>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsScene.h"

namespace dig {
namespace {

struct Mover : test::PhysicsScene, ::testing::Test {
    GameObject* walker = nullptr;
    CharacterMover* mover = nullptr;
    void SetUp() override {
        ground();
        walker = &t.make("Walker");
        walker->transform().setPosition({0, 2, 0});
        mover = &walker->addComponent<CharacterMover>();
        steps(1);
    }
    glm::vec3 at() const { return walker->transform().position(); }
};

TEST_F(Mover, FallsOntoTheGroundAndStandsThere) {
    EXPECT_FALSE(mover->isGrounded());
    mover->move({0, -1, 0});
    EXPECT_NEAR(at().y, 1.0f, 1e-4f);
    EXPECT_FALSE(mover->isGrounded());
    // Only 1 is left to fall, so a move of 5 has to be cut short by the ground.
    mover->move({0, -5, 0});
    EXPECT_NEAR(at().y, mover->skinWidth, 0.01f) << "stops just above the ground";
    EXPECT_TRUE(mover->isGrounded());
    mover->move({1, 0, 0});
    EXPECT_TRUE(mover->isGrounded()) << "walking along the ground it still stands on it";
    EXPECT_NEAR(at().x, 1.0f, 1e-4f);
}

TEST_F(Mover, SlidesAlongAWallInsteadOfGoingThrough) {
    box("Wall", {0, 1, 3}, {10, 2, 1});
    mover->move({0, -3, 0});
    mover->move({1, 0, 4});
    // The wall's near face is at 3 - 0.5 = 2.5, and the walker's centre must stay its radius away
    // from that.
    EXPECT_LT(at().z, 2.5f - mover->radius + 0.01f);
    EXPECT_GT(at().z, 2.0f);
    EXPECT_NEAR(at().x, 1.0f, 0.05f) << "the sideways part of the move is kept";
}

TEST_F(Mover, IgnoresTriggersAndItsOwnColliders) {
    GameObject& zone = box("Zone", {0, 1, 3}, {10, 2, 1});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    // Spans z 0 to 1 just above the walker's feet, right in the way of the move forward. Reaching
    // z 5 exactly shows that neither this box nor the zone at 2.5 to 3.5 held the walker back.
    GameObject& own = box("Own", {0, 2.8f, 0.5f}, {1, 1, 1});
    own.transform().setParent(&walker->transform(), true);
    mover->move({0, -3, 0});
    mover->move({0, 0, 5});
    EXPECT_NEAR(at().z, 5.0f, 1e-4f);
}

} // namespace
} // namespace dig
