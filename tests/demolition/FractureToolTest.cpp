// The structure fracture tool for the shipped recipes and fixed seeds: neighbour lists are symmetric with
// positive areas, every chunk is reachable, support flags sit where the shape meets the ground, the cut is
// the same for the same seed, and the committed assets are what the tool writes today.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <queue>

#include "Recipe.h"
#include "StructureFiles.h"

namespace fracture {
namespace {

// Cuts structures from JSON recipes and checks the pieces as solids, as a graph of contacts, and
// as the prefab and mesh files written from them. A recipe goes through cutFromRecipe, which
// yields pieces with vertices, volume, support flag and neighbours, and then through
// writeStructure, which turns them into JSON. Contacts refer to other pieces by index and written
// chunks are matched to pieces by position, so the order of the piece list matters throughout. The
// committed assets are compared with a fresh run, so a change to the cut or the writer means
// writing them again.
const std::filesystem::path kAssets = DIGSITE_SOURCE_ASSETS;

// A file that cannot be opened yields empty input, on which parse throws, so a missing recipe or
// asset fails the test instead of comparing as null.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}
// The recipes lie beside the assets folder rather than inside it, hence the step up.
nlohmann::json recipe(const std::string& name) {
    return readJson(kAssets / "../tools/fracture/structures" / (name + ".json"));
}

// Needs a piece with at least one vertex, since the search starts from the first one.
double lowestY(const Piece& p) {
    double y = p.vertices.front().y;
    for (const auto& v : p.vertices)
        y = std::min(y, v.y);
    return y;
}

class ShippedStructure : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedStructure, NeighboursAreSymmetricPositiveAndReachEveryChunk) {
    const CutStructure cut = cutFromRecipe(recipe(GetParam()));
    const auto& pieces = cut.pieces;
    // Fatal because the search below starts at piece 0 and needs it to exist.
    ASSERT_GT(pieces.size(), 30u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_GT(pieces[i].volume, 0.0) << i;
        for (const Contact& c : pieces[i].neighbours) {
            EXPECT_GT(c.area, 0.0) << i << " - " << c.other;
            EXPECT_NE(c.other, static_cast<int>(i));
            // For a contact from i to j, the list of j is searched for the contact back to i. Both
            // must carry the same area, otherwise a break could spread in one direction and not in
            // the other.
            const auto& back = pieces[static_cast<size_t>(c.other)].neighbours;
            const auto it = std::find_if(back.begin(), back.end(),
                                         [&](const Contact& b) { return b.other == static_cast<int>(i); });
            // Fatal, since the iterator is dereferenced right after.
            ASSERT_NE(it, back.end()) << c.other << " does not list " << i;
            EXPECT_DOUBLE_EQ(it->area, c.area);
        }
    }
    // Breadth-first search over the contacts from piece 0. A piece is marked when it is queued,
    // not when it is taken out, so none enters the queue twice. As contacts run both ways, any
    // starting piece would reach the same set.
    std::vector<bool> seen(pieces.size(), false);
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    while (!open.empty()) {
        const int i = open.front();
        open.pop();
        for (const Contact& c : pieces[static_cast<size_t>(i)].neighbours)
            if (!seen[static_cast<size_t>(c.other)]) {
                seen[static_cast<size_t>(c.other)] = true;
                open.push(c.other);
            }
    }
    // Fewer marked pieces than pieces in the cut means that the structure falls into separate
    // groups.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(pieces.size()));
}

TEST_P(ShippedStructure, SupportChunksAreTheOnesOnTheGround) {
    const CutStructure cut = cutFromRecipe(recipe(GetParam()));
    int supports = 0;
    for (const Piece& p : cut.pieces) {
        // Compares both ways: a piece on the ground without the flag fails, and so does a flagged
        // piece above it. The millimetre of tolerance absorbs rounding in the cut.
        EXPECT_EQ(p.support, lowestY(p) < 1e-3)
            << "piece at " << p.centre.x << ", " << p.centre.y << ", " << p.centre.z;
        supports += p.support ? 1 : 0;
    }
    // Without this the comparison above would also pass for a structure that hangs in the air with
    // no support at all.
    EXPECT_GT(supports, 5);
}

TEST_P(ShippedStructure, TheCommittedAssetsAreWhatTheToolWrites) {
    const nlohmann::json r = recipe(GetParam());
    const CutStructure cut = cutFromRecipe(r);
    // Relative to the assets folder. The same string is handed to the writer and then used to find
    // the committed mesh file.
    const std::string meshFile = "generated/demolition/" + cut.name + ".json";
    const StructureFiles files = writeStructure(cut.pieces, cut.look, meshFile, r);
    // Parsed values are compared, so layout and key order in the file do not matter, but a single
    // changed number does.
    EXPECT_TRUE(files.prefab == readJson(kAssets / "prefabs/demolition" / (cut.name + ".json")))
        << "rerun scripts/make-structures";
    EXPECT_TRUE(files.meshes == readJson(kAssets / meshFile)) << "rerun scripts/make-structures";
}

// The value is the recipe's file name as well as the test's name; adding one here runs the three
// checks above on it.
INSTANTIATE_TEST_SUITE_P(Recipes, ShippedStructure, ::testing::Values("brick_wall", "tower", "shed"),
                         [](const auto& info) { return std::string(info.param); });

TEST(VoronoiTower, SameSeedSameCutAndTheDoorwayStaysOpen) {
    const nlohmann::json r = recipe("tower");
    // The second argument sets the seed: a and b share one, c differs.
    const CutStructure a = cutFromRecipe(r, 11), b = cutFromRecipe(r, 11), c = cutFromRecipe(r, 12);
    // Fatal because the loop indexes b with the size of a.
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        // Exact comparison without tolerance: the same seed must repeat the cut to the last bit.
        EXPECT_EQ(a.pieces[i].centre, b.pieces[i].centre);
        ASSERT_EQ(a.pieces[i].neighbours.size(), b.pieces[i].neighbours.size());
    }
    EXPECT_NE(a.pieces[0].centre, c.pieces[0].centre) << "another seed cuts elsewhere";
    // The doorway: no chunk's centre in it, and the cells around it keep the tower's volume below 1 m³ short.
    const glm::dvec3 lo(-0.5, 0.0, -1.7), hi(0.5, 1.8, -0.9);
    double volume = 0.0;
    for (const Piece& p : a.pieces) {
        volume += p.volume;
        const bool inDoor = glm::all(glm::greaterThan(p.centre, lo)) && glm::all(glm::lessThan(p.centre, hi));
        EXPECT_FALSE(inDoor) << p.centre.x << ", " << p.centre.y << ", " << p.centre.z;
    }
    // A full cylinder of radius 1.6 m and height 8 m holds about 64.34 m³, so the accepted range
    // is about 57.91 to 64.04 m³.
    const double cylinder = M_PI * 1.6 * 1.6 * 8.0;
    EXPECT_LT(volume, cylinder - 0.3);
    EXPECT_GT(volume, cylinder * 0.9);
}

TEST(BrickWall, BricksFillTheWallAroundItsOpenings) {
    const CutStructure cut = cutFromRecipe(recipe("brick_wall"));
    // The wall's face is 30 - 1.5 - 3 = 25.5 m², which at 0.35 m depth gives 8.925 m³. Overlapping
    // bricks would be counted twice and gaps not at all, so either would shift the sum.
    double volume = 0.0;
    for (const Piece& p : cut.pieces)
        volume += p.volume;
    // 10 × 3 × 0.35 m less a 1.25 × 1.2 m window and a 1.25 × 2.4 m doorway.
    EXPECT_NEAR(volume, (10.0 * 3.0 - 1.25 * 1.2 - 1.25 * 2.4) * 0.35, 1e-6);
}

} // namespace
} // namespace fracture

namespace fracture {
namespace {

TEST(VoronoiBlock, AWindowCutThroughABlockLeavesNoChunkInItAndKeepsNeighboursPaired) {
    // The opening reaches from -0.5 to 0.5 in z while the block ends at ±0.2, so it cuts through
    // the full thickness.
    const nlohmann::json r = {{"name", "block"},
                              {"voronoi",
                               {{"shape", "box"},
                                {"min", {-2, 0, -0.2}},
                                {"max", {2, 3, 0.2}},
                                {"cells", 80},
                                {"openings", {{{"min", {-0.6, 1.0, -0.5}}, {"max", {0.6, 2.0, 0.5}}}}}}}};
    const CutStructure cut = cutFromRecipe(r, 3);
    ASSERT_GT(cut.pieces.size(), 40u);
    double volume = 0.0;
    for (size_t i = 0; i < cut.pieces.size(); ++i) {
        const Piece& p = cut.pieces[i];
        volume += p.volume;
        // Depth is left out because the window runs right through the block: x and y alone tell
        // whether a centre lies in it.
        EXPECT_FALSE(p.centre.x > -0.6 && p.centre.x < 0.6 && p.centre.y > 1.0 && p.centre.y < 2.0) << i;
        for (const Contact& c : p.neighbours) {
            const auto& back = cut.pieces[static_cast<size_t>(c.other)].neighbours;
            EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                                    [&](const Contact& b) { return b.other == static_cast<int>(i); }));
        }
    }
    // The block holds 4.8 m³ and the window 0.48 m³, so the accepted range is 3.84 to 4.6 m³.
    EXPECT_LT(volume, 4.0 * 3.0 * 0.4 - 0.2) << "the window is open";
    EXPECT_GT(volume, 4.0 * 3.0 * 0.4 - 1.2 * 1.0 * 0.4 * 2.0) << "and not much more than the window is gone";
}

} // namespace
} // namespace fracture

namespace fracture {
namespace {

// Brick chunks are boxes and collide as boxes (far cheaper than hulls), a hair inside their cut so that a
// loose brick does not rub on the ones still in the wall; Voronoi cells keep their hulls.
TEST(ChunkColliders, BricksCollideAsBoxesInsideTheirCutCellsAsHulls) {
    const nlohmann::json r = recipe("brick_wall");
    const CutStructure cut = cutFromRecipe(r);
    const StructureFiles files = writeStructure(cut.pieces, cut.look, "m.json", r);
    const nlohmann::json& children = files.prefab["root"]["children"];
    size_t chunks = 0;
    for (const nlohmann::json& child : children) {
        // Looks for the prefix at position 0 only; children with other names are skipped and do
        // not use up a piece.
        if (child["name"].get<std::string>().rfind("Chunk", 0) != 0) continue;
        // The nth chunk child belongs to the nth piece, so the writer has to keep the order of the
        // cut.
        const Piece& p = cut.pieces[chunks++];
        ASSERT_TRUE(p.box);
        // The extent of the cut piece along the axes, to compare with the collider's size.
        glm::dvec3 lo = p.vertices.front(), hi = lo;
        for (const glm::dvec3& v : p.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // Components are found by position: the collider at index 1 and the body at index 2.
        // Reordering them in the writer breaks these lookups.
        const nlohmann::json& collider = child["components"][1];
        ASSERT_EQ(collider["type"], "BoxCollider");
        // The gap is taken off at both ends of an axis, hence twice boxGap per dimension.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(collider["size"][i].get<double>(), hi[i] - lo[i] - 2.0 * cut.look.boxGap, 1e-4);
        const nlohmann::json& body = child["components"][2];
        EXPECT_EQ(body["type"], "RigidBody");
        // Chunks are written as kinematic so that they stay in place while attached.
        EXPECT_TRUE(body["isKinematic"].get<bool>());
        EXPECT_DOUBLE_EQ(body["angularDrag"].get<double>(), cut.look.angularDrag);
    }
    // Catches chunks missing from the prefab, which the loop alone would not notice.
    EXPECT_EQ(chunks, cut.pieces.size());

    const nlohmann::json t = recipe("tower");
    const CutStructure cells = cutFromRecipe(t);
    const StructureFiles tower = writeStructure(cells.pieces, cells.look, "m.json", t);
    for (const nlohmann::json& child : tower.prefab["root"]["children"]) {
        if (child["name"].get<std::string>().rfind("Chunk", 0) == 0) {
            EXPECT_EQ(child["components"][1]["type"], "MeshCollider");
        }
    }
}

} // namespace
} // namespace fracture
