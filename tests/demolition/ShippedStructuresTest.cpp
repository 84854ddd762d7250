// The shipped structures as the game loads them, and a real hit through the physics world: each stands
// whole until something heavy drives into it.
#include <gtest/gtest.h>

#include "StructureSite.h"

namespace dig::test {
namespace {

// Checks structures inside a running scene, first at rest and then under a collision made by the
// physics world. The shipped prefabs are loaded onto a ground box and must stay whole through a
// support check and some frames, with their neighbour references resolved and no complaint in the
// log. The last test builds its own wall and drives a heavy body into it, so the hit passes
// through real contacts instead of a call to collisionEntered.
class ShippedPrefab : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedPrefab, StandsWholeWithEveryChunkHeldByASupport) {
    TestRuntime t(TestRuntime::shippedAssets());
    t.loadJson(std::string(R"({"name": "Yard", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
        {"prefab": "prefabs/demolition/)") +
               GetParam() + R"(.json", "name": "Structure"}]})");
    t.frames(2);
    auto* structure = t.runtime().findObjectOfType<FracturedObject>();
    ASSERT_NE(structure, nullptr);
    EXPECT_TRUE(structure->IsUsingSingleMeshObjectDraw);
    int emptyNeighbours = 0;
    for (const auto& c : structure->ListFracturedChunks) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->getComponent<MeshRenderer>()->enabled()) << "drawn by the whole mesh";
        // A reference that did not resolve when the prefab was loaded is empty here, and the
        // support check would then miss that connection.
        for (const AdjacencyInfo& a : c->ListAdjacentChunks)
            emptyNeighbours += a.chunk ? 0 : 1;
    }
    EXPECT_EQ(emptyNeighbours, 0);
    // Asks for the check outright: a chunk without a path to a support would come loose now and
    // show up in the count below.
    structure->CheckDetachNonSupportedChunks(true);
    t.frames(30);
    EXPECT_EQ(FracturedChunk::count(t.runtime()), 0) << "the structure stands until it is hit";
    // The structure's own messages start with this word, so a line with that prefix means it had
    // something to report.
    for (const std::string& line : t.log().captured())
        EXPECT_EQ(line.rfind("FracturedObject", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Structures, ShippedPrefab, ::testing::Values("brick_wall", "tower", "shed"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RealHit, AHeavyBodyDrivingIntoAWallBreaksItWithTheSpread) {
    StructureSite site;
    GameObject& ground = site.t.make("Ground");
    ground.transform().setPosition(glm::vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>().setSize(glm::vec3(100, 1, 100));
    auto wall = site.grid("Wall", 5, 4, glm::vec3(-2.0f, 0.5f, 0.0f));
    wall.structure->ChunkConnectionStrength = 0.5f;
    wall.structure->EventDetachMinMass = 100.0f;
    wall.structure->EventDetachMinVelocity = 1.0f;
    GameObject& ram = site.t.make("Ram");
    // The ram spans y from 1.5 to 2.5 and so meets rows 1 and 2 of the middle column; either may
    // break first.
    ram.transform().setPosition(glm::vec3(0.0f, 2.0f, -3.0f));
    ram.addComponent<BoxCollider>().setSize(glm::vec3(1.2f, 1.0f, 1.0f));
    auto& body = ram.addComponent<RigidBody>();
    body.setMass(2000.0f);
    body.setUseGravity(false);
    // From front face to wall is about 2 m, covered in half a second at 4 m/s, so one second
    // includes the impact. Speed and mass are well above the minimums of 1 and 100.
    body.setVelocity(glm::vec3(0.0f, 0.0f, 4.0f));
    site.t.seconds(1.0);
    EXPECT_TRUE(wall.at(2, 1).IsDetachedChunk || wall.at(2, 2).IsDetachedChunk)
        << "the chunk in the ram's way";
    EXPECT_GT(site.count(), 1) << "with neighbours or what they held up";
    for (int c = 0; c < 5; ++c)
        EXPECT_FALSE(wall.at(c, 0).IsDetachedChunk) << "support chunk " << c;
    EXPECT_FALSE(wall.at(0, 3).IsDetachedChunk && wall.at(4, 3).IsDetachedChunk) << "not the whole wall";
}

} // namespace
} // namespace dig::test
