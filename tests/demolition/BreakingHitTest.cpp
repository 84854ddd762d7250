// What a hit on an attached chunk breaks loose: the spread by connection strength, the thresholds, support
// chunks, rubble of the same structure, and hits by things without a body.
#include <gtest/gtest.h>

#include "StructureSite.h"

namespace dig::test {
namespace {

// Feeds hand-made Collision values straight into collisionEntered and reads which chunks come
// loose, so speed, mass, hitter and contact point are set exactly instead of coming out of the
// physics step. Grids are built with StructureSite first, then the thresholds and connection
// strength are written to the structure, and only then is the hit delivered, because the hit reads
// those settings. A break spreads inside the call itself, so flags can be checked right after it.
// Frames are stepped only for work the structure leaves for later, such as the support check or
// the switch to the whole mesh.
struct SpreadCase {
    const char* name;
    float strength;
    float minArea;
    int expectedLoose; // of a 4 × 4 grid whose bottom row holds indestructible support chunks
};

class BreakSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(BreakSpread, StrengthDecidesHowFarTheBreakRuns) {
    StructureSite site;
    auto g = site.grid("Wall", 4, 4);
    g.structure->ChunkConnectionStrength = GetParam().strength;
    // Grid contacts have an area of 1.0, and a contact must be larger than the minimum to carry
    // the break. With strength 0 and minimum 0 the break takes 16 - 4 = 12 chunks; with minimum
    // 1.0 it stops at the hit chunk.
    g.structure->ChunkConnectionMinArea = GetParam().minArea;
    g.at(1, 2).collisionEntered(StructureSite::hit(5.0f));
    EXPECT_EQ(StructureSite::loose(g), GetParam().expectedLoose);
    // loose() walks the flags of this grid while count() asks the runtime's shared counter; with a
    // single structure on the site the two must agree.
    EXPECT_EQ(site.count(), GetParam().expectedLoose);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(g.at(c, 0).IsDetachedChunk) << "support chunk " << c;
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakSpread,
                         ::testing::Values(SpreadCase{"strength1_onlyTheHitChunk", 1.0f, 0.0f, 1},
                                           SpreadCase{"strength0_everyConnectedChunk", 0.0f, 0.0f, 12},
                                           SpreadCase{"strength0_contactsAtTheMinimumAreaDoNotCarry", 0.0f,
                                                      1.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BreakingHit, ThresholdsOfSpeedAndMass) {
    struct Case {
        const char* name;
        float speed;
        bool withBody;
        float otherMass;
        bool breaks;
    } cases[] = {
        {"fast hit without a body is infinitely heavy", 2.0f, false, 0.0f, true},
        {"slow hit without a body", 0.5f, false, 0.0f, false},
        {"fast hit by a light body", 2.0f, true, 50.0f, false},
        {"fast hit by a heavy body", 2.0f, true, 500.0f, true},
    };
    for (const Case& c : cases) {
        StructureSite site;
        auto g = site.grid("Wall", 3, 3);
        g.structure->ChunkConnectionStrength = 1.0f;
        g.structure->EventDetachMinVelocity = 1.0f;
        g.structure->EventDetachMinMass = 100.0f;
        GameObject& hitter = site.t.make("Hitter");
        RigidBody* body = nullptr;
        // A hitter without a body is still passed as the other object. It is the null body that
        // makes the mass count as infinite, so such a hit is decided by speed alone: 2.0 passes
        // the minimum of 1.0 and 0.5 does not.
        if (c.withBody) {
            body = &hitter.addComponent<RigidBody>();
            body->setMass(c.otherMass);
        }
        g.at(1, 1).collisionEntered(StructureSite::hit(c.speed, &hitter, body));
        EXPECT_EQ(g.at(1, 1).IsDetachedChunk, c.breaks) << c.name;
    }
}

TEST(BreakingHit, IndestructibleSupportChunksNeverBreak) {
    for (bool indestructible : {true, false}) {
        StructureSite site;
        auto g = site.grid("Wall", 3, 2);
        g.structure->SupportChunksAreIndestructible = indestructible;
        g.structure->ChunkConnectionStrength = 0.0f;
        // Strength 0 and a very fast hit leave the indestructible flag as the only thing that can
        // hold this chunk.
        g.at(1, 0).collisionEntered(StructureSite::hit(50.0f));
        EXPECT_EQ(g.at(1, 0).IsDetachedChunk, !indestructible);
        // Detaching directly must respect the flag as well. In the second round the chunk is
        // already loose, and the repeated call has to leave it so.
        g.at(1, 0).DetachFromObject(true);
        EXPECT_EQ(g.at(1, 0).IsDetachedChunk, !indestructible);
    }
}

TEST(BreakingHit, RubbleOfTheSameStructureNeverBreaksAttachedChunks) {
    StructureSite site;
    auto wall = site.grid("Wall", 3, 3);
    auto other = site.grid("Other", 1, 2, glm::vec3(10.0f, 0.5f, 0.0f));
    wall.structure->ChunkConnectionStrength = 1.0f;
    FracturedChunk& rubble = wall.at(2, 2);
    rubble.DetachFromObject(true);
    other.at(0, 1).DetachFromObject(true);
    // The detach calls asked for a support check, which runs in the next frame. Both structures
    // lost only a top chunk, so nothing else may fall and the count stays at 2.
    site.frames(1);
    ASSERT_EQ(site.count(), 2);

    // Both hits come from loose chunks of equal mass at equal speed; only the structure they
    // belong to differs, so that alone explains the different results.
    wall.at(1, 1).collisionEntered(StructureSite::hit(20.0f, &rubble.object(), rubble.body()));
    EXPECT_FALSE(wall.at(1, 1).IsDetachedChunk) << "own rubble";
    FracturedChunk& stranger = other.at(0, 1);
    wall.at(1, 1).collisionEntered(StructureSite::hit(20.0f, &stranger.object(), stranger.body()));
    EXPECT_TRUE(wall.at(1, 1).IsDetachedChunk) << "another structure's chunk";
}

TEST(BreakingHit, AttachedChunksTouchingEachOtherAreNoHit) {
    StructureSite site;
    auto g = site.grid("Wall", 2, 2);
    FracturedChunk& neighbour = g.at(0, 1);
    g.at(1, 1).collisionEntered(StructureSite::hit(20.0f, &neighbour.object(), neighbour.body()));
    EXPECT_FALSE(g.at(1, 1).IsDetachedChunk);
}

TEST(BreakingHit, ContactWithoutPointsIsIgnored) {
    StructureSite site;
    auto g = site.grid("Wall", 2, 2);
    Collision c = StructureSite::hit(20.0f);
    // The first point is still filled in; the count alone decides whether there is a contact to
    // act on.
    c.pointCount = 0;
    g.at(1, 1).collisionEntered(c);
    EXPECT_FALSE(g.at(1, 1).IsDetachedChunk);
}

TEST(BreakingHit, ALooseChunkFallsAndIsDrawnInsteadOfTheWholeMesh) {
    StructureSite site;
    auto g = site.grid("Wall", 2, 3);
    GameObject& whole = site.t.make("Whole", &g.structure->object());
    whole.addComponent<MeshRenderer>();
    g.structure->SingleMeshObject = &whole;
    // The whole mesh takes over the drawing during this frame, which is when the chunks' own
    // renderers go off.
    site.frames(1);
    EXPECT_TRUE(g.structure->IsUsingSingleMeshObjectDraw);
    EXPECT_FALSE(g.at(0, 1).getComponent<MeshRenderer>()->enabled());

    FracturedChunk& top = g.at(1, 2);
    const float y0 = top.transform().position().y;
    g.structure->EventDetachExitForce = 500.0f; // pushes it off the top of the wall, away from the hit
    // The contact point lies half a metre to the left of the chunk's centre, so the push goes
    // towards +x. The chunk starts at x = 1 and must get past 2.
    top.collisionEntered(
        StructureSite::hit(5.0f, nullptr, nullptr, top.transform().position() - glm::vec3(0.5f, 0, 0)));
    EXPECT_FALSE(g.structure->IsUsingSingleMeshObjectDraw);
    EXPECT_FALSE(whole.getComponent<MeshRenderer>()->enabled());
    // One loose chunk ends whole-mesh drawing for the structure, so chunks that are still attached
    // must show their own renderers again or the wall would vanish.
    EXPECT_TRUE(g.at(0, 1).getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(top.transform().parent(), nullptr);
    EXPECT_FALSE(top.body()->isKinematic());
    site.t.seconds(1.5);
    EXPECT_GT(top.transform().position().x, 2.0f) << "pushed away from the hit";
    EXPECT_LT(top.transform().position().y, y0 - 0.5f) << "and falls";
}

} // namespace
} // namespace dig::test
