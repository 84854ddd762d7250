/*
 * Builds the Bullet shape for a collider made from vertices and triangle indices. The setters
 * store the data and call shapeChanged; makeShape turns what is stored into an empty shape, a
 * convex hull or a triangle mesh, with the world scale multiplied into each position. The mesh
 * shape carries its own copy of the arrays, so later edits to the collider do not reach a shape
 * already made.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BulletMath.h"

namespace dig {

namespace {

/// The triangle arrays a Bullet mesh reads from; kept alive by the shape that uses them.
struct TriangleData {
    // The members must stay in this order: array keeps raw pointers into xyz and indices, so both
    // have to be filled first. The this-> is needed because the parameters share the members'
    // names and have already been moved from. Twelve floats and six indices give 4 vertices and 2
    // triangles.
    TriangleData(std::vector<float> xyz, std::vector<int> indices)
        : xyz(std::move(xyz)), indices(std::move(indices)),
          array(static_cast<int>(this->indices.size() / 3), this->indices.data(), 3 * sizeof(int),
                static_cast<int>(this->xyz.size() / 3), this->xyz.data(), 3 * sizeof(float)) {}
    std::vector<float> xyz;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

/// A static triangle mesh that owns its triangles (the data base is built first).
class OwnedTriangleMesh : private TriangleData, public btBvhTriangleMeshShape {
public:
    // Bullet builds its bounding tree inside this constructor, reading the triangles through
    // array; true asks for quantized tree bounds.
    OwnedTriangleMesh(std::vector<float> xyz, std::vector<int> indices)
        : TriangleData(std::move(xyz), std::move(indices)), btBvhTriangleMeshShape(&array, true) {}
};

} // namespace

void MeshCollider::setConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    shapeChanged();
}

void MeshCollider::setVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    shapeChanged();
}

void MeshCollider::setTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(glm::vec3 worldScale, bool movable) const {
    Log& log = runtime().log();
    if (vertices_.empty()) {
        log.write("MeshCollider on " + object().path() + " has no vertices; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    if (convex_ || movable) {
        if (!convex_) log.write("MeshCollider on " + object().path() + " moves with a body; its convex hull is used");
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update for each point; recalcLocalAabb then does it once
        // for all of them.
        for (const glm::vec3& v : vertices_) hull->addPoint(physics::toBt(v * worldScale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    std::vector<float> xyz;
    xyz.reserve(vertices_.size() * 3);
    for (const glm::vec3& v : vertices_) {
        const glm::vec3 s = v * worldScale;
        xyz.insert(xyz.end(), {s.x, s.y, s.z});
    }
    // Only whole triangles whose corners exist.
    std::vector<int> indices;
    indices.reserve(triangles_.size());
    const int count = static_cast<int>(vertices_.size());
    bool dropped = triangles_.size() % 3 != 0;
    // With 4 vertices, the list 0, 1, 2, 2, 3, 4, 0 keeps only its first triangle: corner 4 is out
    // of range, and the lone last index never starts a triangle. Writing i + 2 on the left, not
    // size() - 2 on the right, keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            dropped = true;
            continue;
        }
        indices.insert(indices.end(), {a, b, c});
    }
    if (dropped) log.write("MeshCollider on " + object().path() + " has triangles with missing corners; they are left out");
    if (indices.empty()) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwnedTriangleMesh>(std::move(xyz), std::move(indices));
}

DIG_REGISTER_TYPE(MeshCollider, t) {
    t.base<Collider>();
    t.property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
    t.property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices);
    t.property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles);
}

} // namespace dig
