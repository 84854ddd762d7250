#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dig {

/// One corner of a triangle: position and normal in the mesh's own space, texture coordinate.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

/// Axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    /// Middle of the box.
    [[nodiscard]] glm::vec3 center() const { return (min + max) * 0.5f; }
    /// Half the size on each axis.
    [[nodiscard]] glm::vec3 extents() const { return (max - min) * 0.5f; }
    /// The box that holds this box after a transform (for culling in world space).
    [[nodiscard]] Bounds transformed(const glm::mat4& m) const;
};

/// Triangles on the CPU side. Shapes and generated meshes (chunks, well pieces) are shared between
/// renderers through shared_ptr; the renderer uploads each once and forgets it when the last owner goes.
class Mesh {
public:
    Mesh();
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside

    /// Recomputes `bounds` from the vertices.
    void computeBounds();
    /// Face normals summed per vertex (shared corners get smooth normals).
    void computeNormals();
    /// Box around the vertices, as of the last computeBounds().
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    /// Unique per mesh made in this process (GPU caches key on it).
    [[nodiscard]] std::uint64_t id() const { return id_; }
    /// Number of triangles.
    [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }

private:
    Bounds bounds_;
    std::uint64_t id_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

} // namespace dig
