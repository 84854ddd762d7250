#include "platform/render/MergedBatch.h"

#include <cmath>

namespace dig {

void MergedBatch::build(std::vector<MergedVertex>& vertices, std::vector<std::uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    bool first = true;
    for (const Member& m : next_) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const glm::mat3 linear(m.world);
        // A member squashed flat has no inverse; its normals then just follow the matrix.
        const glm::mat3 normalMatrix =
            std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        for (const Vertex& v : m.mesh->vertices) {
            MergedVertex out;
            out.position = glm::vec3(m.world * glm::vec4(v.position, 1.0f));
            out.normal = glm::normalize(normalMatrix * v.normal);
            out.uv = v.uv;
            out.color = m.color;
            out.uvTransform = m.uvTransform;
            out.params = m.params;
            vertices.push_back(out);
            if (first) bounds_ = {out.position, out.position};
            bounds_.min = glm::min(bounds_.min, out.position);
            bounds_.max = glm::max(bounds_.max, out.position);
            first = false;
        }
        for (std::uint32_t i : m.mesh->indices) indices.push_back(base + i);
    }
    built_ = next_;
}

} // namespace dig
