#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GpuMesh.h"
#include "platform/render/Mesh.h"

namespace dig {

/// Many small meshes with the same texture drawn by one call: their vertices are moved into world space
/// on the CPU and kept until a member moves or changes its look (structures of hundreds of chunks).
class MergedBatch {
public:
    /// One member this frame.
    struct Member {
        const Mesh* mesh = nullptr;
        std::uint64_t meshId = 0;
        glm::mat4 world{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        glm::vec4 params{1.0f, 0.0f, 0.2f, 0.0f};
        bool operator==(const Member& o) const {
            return meshId == o.meshId && world == o.world && color == o.color && uvTransform == o.uvTransform &&
                   params == o.params;
        }
    };

    /// Starts collecting this frame's members.
    void begin() { next_.clear(); }
    /// Adds one member for this frame.
    void add(const Member& m) { next_.push_back(m); }
    /// True when the members differ from the last build (so the vertex data must be rebuilt).
    [[nodiscard]] bool changed() const { return next_ != built_; }
    /// Moves every member's vertices into world space; returns the vertex and index lists to upload, and a
    /// second pair for the shadow pass where corners shared by several faces are one (positions only).
    void build(std::vector<MergedVertex>& vertices, std::vector<std::uint32_t>& indices,
               std::vector<MergedVertex>& shadowVertices, std::vector<std::uint32_t>& shadowIndices);
    /// True when nothing joined this frame.
    [[nodiscard]] bool empty() const { return next_.empty(); }
    /// World box of the last build, for culling.
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    /// Members this frame.
    [[nodiscard]] size_t memberCount() const { return next_.size(); }

    /// The GPU copies, made by the renderer on first use.
    std::unique_ptr<GpuMesh> gpu;
    std::unique_ptr<GpuMesh> shadowGpu;
    int unusedFrames = 0;

private:
    std::vector<Member> next_;
    std::vector<Member> built_;
    Bounds bounds_;
};

} // namespace dig
