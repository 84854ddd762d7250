// Chunks that lose their path to a support chunk: at the next frame, at once, in marking mode, and by the
// horizontal support radius; and how the shared count and the tracker follow.
#include <gtest/gtest.h>

#include "StructureSite.h"

namespace dig::test {
namespace {

// Breaks chunks out of small grids and checks which others fall because no chain of neighbours
// leads from them to a support chunk. DetachFromObject(true) only requests the support check,
// which runs in the next frame, whereas calling the structure's check or marking method acts at
// once. Tests therefore step a frame between the break and the expected fall. Some also follow the
// loose count shared by the structures, from which the tracker works out its percentage.
TEST(SupportCheck, APillarLosingAMiddleChunkDropsEverythingAboveOneFrameLater) {
    StructureSite site;
    site.tracker->damageValue = 0.2f;
    auto pillar = site.grid("Pillar", 1, 6);
    site.frames(1);
    pillar.at(0, 2).DetachFromObject(true);
    EXPECT_EQ(site.count(), 1);
    EXPECT_EQ(StructureSite::loose(pillar), 1) << "the chunks above wait for the next frame";
    EXPECT_TRUE(pillar.structure->supportCheckDue());
    site.frames(1);
    EXPECT_EQ(StructureSite::loose(pillar), 4);
    EXPECT_EQ(site.count(), 4);
    for (int r = 3; r < 6; ++r)
        EXPECT_TRUE(pillar.at(0, r).IsDetachedChunk) << r;
    EXPECT_FALSE(pillar.at(0, 1).IsDetachedChunk);
    EXPECT_EQ(site.percent->text, "80%");
    EXPECT_FALSE(site.tracker->completionRequested());
}

TEST(SupportCheck, TheTrackerCompletesALevelThreeAtOneHundredPercent) {
    StructureSite site;
    site.tracker->damageValue = 0.25f;
    auto pillar = site.grid("Pillar", 1, 6);
    site.frames(1);
    // Losing row 1 cuts off rows 2 to 5, so 1 + 4 = 5 chunks come loose. At 0.25 each that makes
    // 125%, but the text stops at 100%.
    pillar.at(0, 1).DetachFromObject(true);
    site.frames(1);
    EXPECT_EQ(site.count(), 5);
    EXPECT_EQ(site.percent->text, "100%");
    site.t.seconds(5.0);
    EXPECT_TRUE(site.t.log().contains("levelcomplete"));
}

TEST(SupportCheck, ImmediateAndMarkingModes) {
    StructureSite site;
    auto pillar = site.grid("Pillar", 1, 4);
    // With false no support check is requested, so the chunks above stay up until the test asks
    // for one.
    pillar.at(0, 1).DetachFromObject(false);
    EXPECT_FALSE(pillar.structure->supportCheckDue());
    // Only flags the two chunks above the gap; the loose count stays at 1 until the detaching
    // check brings it to 1 + 2 = 3.
    pillar.structure->MarkNonSupportedChunks();
    EXPECT_EQ(StructureSite::loose(pillar), 1);
    EXPECT_TRUE(pillar.at(0, 2).IsNonSupportedChunk);
    EXPECT_TRUE(pillar.at(0, 3).IsNonSupportedChunk);
    EXPECT_FALSE(pillar.at(0, 0).IsNonSupportedChunk);
    pillar.structure->CheckDetachNonSupportedChunks(true);
    EXPECT_EQ(StructureSite::loose(pillar), 3);
}

TEST(SupportCheck, WithoutNeighbourInformationNothingFalls) {
    StructureSite site;
    auto pillar = site.grid("Pillar", 1, 4);
    // Without connection data the structure cannot tell what holds what, so the check must leave
    // rows 2 and 3 in place instead of dropping them.
    pillar.structure->GenerateChunkConnectionInfo = false;
    pillar.at(0, 1).DetachFromObject(true);
    site.frames(2);
    EXPECT_EQ(StructureSite::loose(pillar), 1);
}

TEST(SupportCheck, HorizontalRadiusDropsChunksTooFarFromASupport) {
    StructureSite site;
    // A beam: one support chunk at the left end and a row of chunks held only through it.
    auto beam = site.grid("Beam", 6, 2);
    for (int c = 1; c < 6; ++c)
        beam.at(c, 0).IsSupportChunk = false;
    // Columns are 1 m apart, so column 2 lies 2 m from the support and holds, while column 3 at 3
    // m exceeds 2.5 and falls, although its neighbours still connect it.
    beam.structure->ChunkHorizontalRadiusSupportStrength = 2.5f;
    beam.structure->CheckDetachNonSupportedChunks(true);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(beam.at(c, r).IsDetachedChunk, c > 2) << "column " << c << " row " << r;
}

TEST(SupportCheck, ASupportCheckAtStartUnlessTheStructureStartsStatic) {
    for (bool startStatic : {true, false}) {
        StructureSite site;
        auto beam = site.grid("Beam", 3, 2);
        // With no support left, a check at start must drop the six chunks, and StartStatic is what
        // prevents it.
        for (int c = 0; c < 3; ++c)
            beam.at(c, 0).IsSupportChunk = false;
        beam.structure->StartStatic = startStatic;
        site.frames(1);
        EXPECT_EQ(StructureSite::loose(beam), startStatic ? 0 : 6);
    }
}

TEST(SharedCount, RestartsWhenALevelsChunksAreCreated) {
    StructureSite site;
    auto first = site.grid("First", 1, 3);
    first.at(0, 2).DetachFromObject(false);
    first.at(0, 1).DetachFromObject(false);
    EXPECT_EQ(site.count(), 2);
    auto second = site.grid("Second", 1, 2, glm::vec3(5.0f, 0.5f, 0.0f));
    // Creating the second structure resets the count at once, before a frame runs, even though two
    // chunks of the first are still loose.
    EXPECT_EQ(site.count(), 0);
    second.at(0, 1).DetachFromObject(false);
    EXPECT_EQ(site.count(), 1);
}

} // namespace
} // namespace dig::test
