/*
 * Hands out mesh ids from an atomic counter and derives box and normals from the vertex lists;
 * neither follows later vertex edits by itself.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace dig {

namespace {
std::atomic<std::uint64_t> nextMeshId{1};
} // namespace

Bounds Bounds::transformed(const glm::mat4& m) const {
    // Arvo's method: the new extents are the absolute rotation-scale matrix applied to the old ones.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 ne(0.0f);
    // glm indexes column first; a quarter turn about y takes half sizes (2, 1, 1) to (1, 1, 2).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) ne[row] += std::abs(m[col][row]) * e[col];
    return {c - ne, c + ne};
}

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    bounds_.min = bounds_.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

void Mesh::computeNormals() {
    for (Vertex& v : vertices) v.normal = glm::vec3(0.0f);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more
        // in the sum.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        const float len = glm::length(v.normal);
        // Corners in no triangle, or whose faces cancel out, point up instead of dividing by zero.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

} // namespace dig
