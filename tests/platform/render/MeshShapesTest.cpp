#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/render/MeshShapes.h"

namespace dig {
namespace {

struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
    bool convex = true;  ///< every face looks away from the middle
    bool closed = true;  ///< no gap to see through
};

class MeshShapesTest : public ::testing::TestWithParam<ShapeCase> {};

// Every built-in shape fills its documented box, so an object's scale is its size.
TEST_P(MeshShapesTest, FitsItsBox) {
    const auto& c = GetParam();
    const MeshPtr m = shapeMesh(c.shape);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->bounds().min[i], c.min[i], 1e-4f) << shapeName(c.shape) << " axis " << i;
        EXPECT_NEAR(m->bounds().max[i], c.max[i], 1e-4f) << shapeName(c.shape) << " axis " << i;
    }
}

// Triangles wind counter-clockwise seen from outside: the face normal from the winding agrees with the
// stored normals, and points away from the centre (the shapes are convex). A flipped face would be culled.
TEST_P(MeshShapesTest, FacesPointOutwards) {
    const MeshPtr m = shapeMesh(GetParam().shape);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    // A point inside: the mean of the corners (the wedge's slope runs through the middle of its box).
    glm::vec3 centre(0.0f);
    for (const Vertex& v : m->vertices) centre += v.position / float(m->vertices.size());
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vertex& a = m->vertices[m->indices[i]];
        const Vertex& b = m->vertices[m->indices[i + 1]];
        const Vertex& c = m->vertices[m->indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue; // pole slivers of the sphere
        const glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << shapeName(GetParam().shape) << " tri " << i / 3;
        if (GetParam().convex) {
            EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << shapeName(GetParam().shape) << " tri " << i / 3;
        }
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f);
    }
}

// A closed shape has no gap: every edge of a triangle is met, the other way round, by a neighbour's edge
// (a bevel or a side wall missing would leave a slit of background showing through).
TEST_P(MeshShapesTest, ClosedShapesHaveNoGaps) {
    if (!GetParam().closed) GTEST_SKIP() << "open by design";
    const MeshPtr m = shapeMesh(GetParam().shape);
    auto key = [](glm::vec3 p) {
        const glm::ivec3 q = glm::ivec3(glm::round(p * 1e4f));
        return std::tuple<int, int, int>(q.x, q.y, q.z);
    };
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (size_t i = 0; i < m->indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const auto a = key(m->vertices[m->indices[i + k]].position);
            const auto b = key(m->vertices[m->indices[i + (k + 1) % 3]].position);
            if (a != b) ++edges[{a, b}];
        }
    int open = 0;
    for (const auto& [e, n] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != n) ++open;
    }
    EXPECT_EQ(open, 0) << shapeName(GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapesTest,
                         ::testing::Values(ShapeCase{MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{MeshShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false, false},
                                           ShapeCase{MeshShape::RoundedBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Tyre, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::TrackLoop, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Spiral, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
                                           ShapeCase{MeshShape::Lattice, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false}),
                         [](const auto& info) { return std::string(shapeName(info.param.shape)); });

TEST(MeshShapeNames, RoundTripAndRejectUnknown) {
    for (int i = 0; i < kShapeCount; ++i) {
        const auto s = static_cast<MeshShape>(i);
        ASSERT_TRUE(shapeByName(shapeName(s)).has_value());
        EXPECT_EQ(*shapeByName(shapeName(s)), s);
    }
    EXPECT_FALSE(shapeByName("Box").has_value()); // names are exact
    EXPECT_FALSE(shapeByName("").has_value());
}

TEST(MeshShapeNames, WedgeRisesTowardsPlusZ) {
    const MeshPtr w = shapeMesh(MeshShape::Wedge);
    float highestAtBack = -1.0f, highestAtFront = -1.0f;
    for (const Vertex& v : w->vertices) {
        if (v.position.z < -0.4f) highestAtBack = std::max(highestAtBack, v.position.y);
        if (v.position.z > 0.4f) highestAtFront = std::max(highestAtFront, v.position.y);
    }
    EXPECT_FLOAT_EQ(highestAtBack, -0.5f);
    EXPECT_FLOAT_EQ(highestAtFront, 0.5f);
}

// The crawler belt's texture runs once round the loop, so tread plates scroll round the ends too.
TEST(MeshShapeNames, TrackLoopTextureRunsRoundTheBelt) {
    const MeshPtr t = shapeMesh(MeshShape::TrackLoop);
    float lowest = 1.0f, highest = 0.0f;
    for (const Vertex& v : t->vertices)
        if (std::abs(v.normal.x) < 0.5f) { // the belt, not its flat sides
            lowest = std::min(lowest, v.uv.y);
            highest = std::max(highest, v.uv.y);
        }
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

// A tyre's tread is round at the shoulders: it is widest in the middle of its width, narrower at the walls.
TEST(MeshShapeNames, TyreShouldersAreRound) {
    const MeshPtr t = shapeMesh(MeshShape::Tyre);
    float atWall = 0.0f, atMiddle = 0.0f;
    for (const Vertex& v : t->vertices) {
        const float r = glm::length(glm::vec2(v.position.x, v.position.z));
        if (std::abs(v.position.y) > 0.49f) atWall = std::max(atWall, r);
        if (std::abs(v.position.y) < 0.35f) atMiddle = std::max(atMiddle, r);
    }
    EXPECT_NEAR(atMiddle, 0.5f, 1e-4f);
    EXPECT_LT(atWall, 0.4f);
}

} // namespace
} // namespace dig
