#include "platform/render/MergedBatch.h"

#include <cmath>
#include <map>
#include <tuple>

namespace dig {

void MergedBatch::build(std::vector<MergedVertex>& vertices, std::vector<std::uint32_t>& indices,
                        std::vector<MergedVertex>& shadowVertices, std::vector<std::uint32_t>& shadowIndices) {
    vertices.clear();
    indices.clear();
    shadowVertices.clear();
    shadowIndices.clear();
    std::vector<std::uint32_t> shared; // each corner of the member -> its shadow corner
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
        // Corners at the same place (a box's faces meet at 8 of its 24) are one corner in the shadow copy.
        shared.assign(m.mesh->vertices.size(), 0);
        std::map<std::tuple<float, float, float>, std::uint32_t> seen;
        for (size_t k = 0; k < m.mesh->vertices.size(); ++k) {
            const glm::vec3 p = vertices[base + k].position;
            auto [it, added] = seen.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(shadowVertices.size()));
            if (added) {
                MergedVertex sv;
                sv.position = p;
                shadowVertices.push_back(sv);
            }
            shared[k] = it->second;
        }
        for (std::uint32_t i : m.mesh->indices) shadowIndices.push_back(shared[i]);
    }
    built_ = next_;
}

} // namespace dig
