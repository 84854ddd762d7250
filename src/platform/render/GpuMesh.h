#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"

namespace dig {

/// Per-instance values of the lit and shadow programs (attribute slots 3..9).
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f}; ///< scale xy, offset zw
    glm::vec4 params{1.0f, 0.0f, 0.2f, 0.0f};      ///< receives shadows, unlit, shininess
};

/// A vertex of a merged batch: already in world space and carrying its own look.
struct MergedVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 params{1.0f, 0.0f, 0.2f, 0.0f};
};

/// A mesh on the GPU: vertex array, vertex and index buffers. Instance values come from a separate
/// buffer bound at draw time (bindInstances).
class GpuMesh {
public:
    GpuMesh(const GlApi& gl, const Mesh& mesh);
    /// An empty merged-batch buffer whose vertices carry their look (filled by update()).
    explicit GpuMesh(const GlApi& gl);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Replaces the contents of a merged-batch buffer.
    void update(const std::vector<MergedVertex>& vertices, const std::vector<std::uint32_t>& indices);
    /// Binds the vertex array (and, for instanced meshes, points slots 3..9 at `instanceBuffer` + offset).
    void bind(GLuint instanceBuffer, std::size_t instanceOffset) const;
    /// Draws `instances` copies (1 for a merged batch).
    void draw(int instances) const;
    /// Indices drawn per instance (three per triangle).
    [[nodiscard]] int indexCount() const { return indexCount_; }
    /// True for a merged-batch buffer (its vertices carry their look).
    [[nodiscard]] bool merged() const { return merged_; }

private:
    const GlApi& gl_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    int indexCount_ = 0;
    bool merged_ = false;
    std::size_t vboCapacity_ = 0;
    std::size_t iboCapacity_ = 0;
};

} // namespace dig
