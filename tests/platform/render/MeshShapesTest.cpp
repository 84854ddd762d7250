#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshShapes.h"

namespace dig {
namespace {

struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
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
        if (GetParam().shape != MeshShape::Plane) {
            EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << shapeName(GetParam().shape) << " tri " << i / 3;
        }
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapesTest,
                         ::testing::Values(ShapeCase{MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{MeshShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}}),
                         [](const auto& info) { return std::string(shapeName(info.param.shape)); });

TEST(MeshShapeNames, RoundTripAndRejectUnknown) {
    for (int i = 0; i <= static_cast<int>(MeshShape::Plane); ++i) {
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

} // namespace
} // namespace dig
