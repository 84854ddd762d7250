#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GlApi.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/MergedBatch.h"
#include "platform/render/ParticleQuad.h"
#include "platform/render/RenderStats.h"

namespace dig {

class Camera;
class RenderWorld;
class ShaderProgram;
class ShadowMap;
class Texture;
class TextureLibrary;
struct SkyLook;

/// Draws the 3D world for one camera: sky gradient, the sun's shadow map, solid meshes (instanced by
/// mesh and texture, small generated meshes merged), transparent surfaces back to front, then particles.
class SceneRenderer {
public:
    /// Generated meshes with at most this many vertices are merged with others of their texture.
    static constexpr size_t kMergeVertexLimit = 4096;

    SceneRenderer(const GlApi& gl, TextureLibrary& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Empty when every program compiled, else the first driver message.
    [[nodiscard]] const std::string& error() const { return error_; }

    /// Draws into `framebuffer` (0: the window) of `size` pixels. Without a camera only the sky is drawn.
    void draw(RenderWorld& world, const Camera* camera, GLuint framebuffer, glm::ivec2 size,
              const std::vector<ParticleQuad>& particles, RenderStats& stats);

private:
    struct InstancedDraw {
        const GpuMesh* gpu = nullptr;
        const Texture* texture = nullptr;
        size_t offset = 0; // bytes into the instance buffer
        int count = 0;
        std::int64_t triangles = 0;
        bool closed = false; // a closed shape: the shadow pass may leave out faces turned from the sun
    };
    struct Group {
        const GpuMesh* gpu = nullptr;
        const Texture* texture = nullptr;
        std::int64_t triangles = 0;
        bool closed = false;
        std::vector<InstanceData> instances;
    };
    struct Transparent {
        const GpuMesh* gpu = nullptr;
        const Texture* texture = nullptr;
        InstanceData instance;
        float distance = 0.0f;
        std::int64_t triangles = 0;
    };
    using MergeKey = std::tuple<const Texture*, bool>; // texture, casts shadows

    const GpuMesh& gpuMesh(const MeshPtr& mesh);
    /// The sky gradient over the whole target; behind the world: depth-tested against what was drawn.
    void drawSky(const glm::mat4& viewProj, glm::vec3 sunDirection, glm::vec3 sunColor, const SkyLook& sky,
                 bool behindWorld);
    void drawParticles(const std::vector<ParticleQuad>& particles, const glm::mat4& view, const glm::mat4& viewProj,
                       glm::vec3 cameraPos, const SkyLook& sky, RenderStats& stats);
    void forgetUnused();

    const GlApi& gl_;
    TextureLibrary& textures_;
    std::string error_;
    std::unique_ptr<ShaderProgram> lit_, depth_, sky_, particle_;
    std::unique_ptr<ShadowMap> shadows_;
    // The sun's view the shadow map was last drawn from, and frames since; -1 when it holds nothing.
    glm::mat4 shadowViewProj_{0.0f};
    int shadowAge_ = -1;
    struct CachedMesh {
        std::weak_ptr<const Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<std::uint64_t, CachedMesh> meshes_;
    std::map<MergeKey, MergedBatch> merged_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    std::vector<InstanceData> instances_;
    std::vector<MergedVertex> scratchVertices_;
    std::vector<std::uint32_t> scratchIndices_;
    std::vector<MergedVertex> shadowVertices_;
    std::vector<std::uint32_t> shadowIndices_;
    std::uint64_t frame_ = 0;
};

} // namespace dig
