#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace dig {

/// A collider from a mesh: its convex hull (`convex`), or the exact triangles for static scenery.
/// Triangles suit only colliders that do not move under physics; on a dynamic body the hull is used.
class MeshCollider : public Collider {
public:
    [[nodiscard]] bool convex() const { return convex_; }
    void setConvex(bool on);
    [[nodiscard]] std::vector<glm::vec3> vertices() const { return vertices_; }
    /// Vertex positions in local units.
    void setVertices(std::vector<glm::vec3> v);
    [[nodiscard]] std::vector<int> triangles() const { return triangles_; }
    /// Three vertex indices per triangle (unused by a convex collider).
    void setTriangles(std::vector<int> t);
    /// Sets both at once (one shape rebuild).
    void setMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);

    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(glm::vec3 worldScale, bool movable) const override;
    [[nodiscard]] bool shapeDependsOnMotion() const override { return !convex_; }

private:
    bool convex_ = false;
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
};

} // namespace dig
