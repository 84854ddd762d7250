/*
 * Draws the 3D world: it sorts the gathered renderers into instanced groups, merged batches of
 * small meshes and a list of transparent ones, uploads the instance values in one buffer, then
 * runs the shadow pass and the main pass. The main pass draws solid surfaces, sky, transparent
 * surfaces and particles in that order, because the later steps test against the depth the solid
 * ones left. GPU meshes, merged batches and the shadow map outlive the frame, so that unchanged
 * work need not be repeated. Everything here needs the GL context to be current.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Sky.h"
#include "platform/render/TextureLibrary.h"

namespace dig {

/// The sky and fog values in use (a Sky component's, or the defaults).
struct SkyLook {
    glm::vec3 top, horizon, ground;
    float ambient;
    glm::vec3 fog; // start, end, on
};

namespace {
// Two separate units, so that changing the surface texture between draws leaves the shadow map
// bound.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;
// A mesh nobody drew for this many frames gives its GPU copy back.
constexpr int kForgetAfterFrames = 120;

// Copies the values out, so the result does not refer to the local default sky, which ends with
// this function. The fog switch becomes 1 or 0 for the shader.
SkyLook lookOf(const Sky* s) {
    const Sky d;
    const Sky& k = s ? *s : d;
    return {k.topColor, k.horizonColor, k.groundColor, k.ambient, {k.fogStart, k.fogEnd, k.fog ? 1.0f : 0.0f}};
}

bool isShape(const Mesh* m) {
    return isShapeMesh(m);
}

// A shadow does not show how round a shape is: round shapes cast from coarser copies with half the corners,
// bevelled boxes and belts from plain boxes, tyres from the coarse cylinder of the same size.
const MeshPtr& shadowProxy(const MeshPtr& m) {
    // Meshes are matched by pointer against the shared shapes, so a mesh from elsewhere, or a
    // wedge, casts from itself. The coarse copies are static: their ids stay the same and the GPU
    // cache finds them again each frame.
    static const MeshPtr box = shapeMesh(MeshShape::Box);
    static const MeshPtr cylinder = std::make_shared<const Mesh>(shapes::cylinder(8));
    static const MeshPtr sphere = std::make_shared<const Mesh>(shapes::sphere(8, 4));
    static const MeshPtr capsule = std::make_shared<const Mesh>(shapes::capsule(8, 2));
    static const MeshPtr cone = std::make_shared<const Mesh>(shapes::cone(8));
    static const MeshPtr round = shapeMesh(MeshShape::Cylinder), ball = shapeMesh(MeshShape::Sphere),
                         pill = shapeMesh(MeshShape::Capsule), spike = shapeMesh(MeshShape::Cone),
                         bevelled = shapeMesh(MeshShape::RoundedBox), tyre = shapeMesh(MeshShape::Tyre),
                         belt = shapeMesh(MeshShape::TrackLoop);
    if (m == round || m == tyre) return cylinder;
    if (m == ball) return sphere;
    if (m == pill) return capsule;
    if (m == spike) return cone;
    if (m == bevelled || m == belt) return box;
    return m;
}

// Closed shapes: only their faces towards the sun can be nearest to it, so the others are left out of the
// shadow map without changing it.
bool closedShape(const Mesh* m) {
    // A plane is a single sheet, and culling would drop it from the map when it faces away from
    // the sun. Meshes that are not built-in shapes may be open, so they are not treated as closed.
    static const MeshPtr plane = shapeMesh(MeshShape::Plane);
    return m != plane.get() && isShapeMesh(m);
}

// A missing material means white, texture scale 1, lit and shininess 0.2. The texture offset comes
// from the renderer, so objects sharing a material can scroll separately. In params, x is 1 for
// receiving shadows, y is 1 for unlit and z is the shininess.
InstanceData instanceOf(const DrawItem& d, const Material* m) {
    InstanceData in;
    in.model = d.world;
    in.color = m ? m->color : glm::vec4(1.0f);
    const glm::vec2 scale = m ? m->textureScale : glm::vec2(1.0f);
    const glm::vec2 offset = d.renderer->mainTextureOffset();
    in.uvTransform = {scale.x, scale.y, offset.x, offset.y};
    in.params = {d.renderer->receiveShadows ? 1.0f : 0.0f, m && m->unlit ? 1.0f : 0.0f, m ? m->shininess : 0.2f, 0.0f};
    return in;
}
} // namespace

SceneRenderer::SceneRenderer(const GlApi& gl, TextureLibrary& textures) : gl_(gl), textures_(textures) {
    lit_ = std::make_unique<ShaderProgram>(gl_, "lit", shaders::litVertex, shaders::litFragment);
    depth_ = std::make_unique<ShaderProgram>(gl_, "shadow", shaders::depthVertex, shaders::depthFragment);
    sky_ = std::make_unique<ShaderProgram>(gl_, "sky", shaders::skyVertex, shaders::skyFragment);
    particle_ = std::make_unique<ShaderProgram>(gl_, "particle", shaders::particleVertex, shaders::particleFragment);
    for (auto* p : {lit_.get(), depth_.get(), sky_.get(), particle_.get()})
        if (error_.empty() && !p->error().empty()) error_ = p->error();
    // Made even after a shader error, because draw() asks the map for its size. Only the first
    // failure is kept in error_.
    shadows_ = std::make_unique<ShadowMap>(gl_);
    if (error_.empty() && !shadows_->ok()) error_ = "the shadow map framebuffer is incomplete";
    gl_.GenBuffers(1, &instanceBuffer_);
    gl_.GenVertexArrays(1, &emptyVao_);

    // Particles: one square of corners, and a buffer of centres, sizes and colours per particle.
    gl_.GenVertexArrays(1, &quadVao_);
    gl_.GenBuffers(1, &quadBuffer_);
    gl_.GenBuffers(1, &particleBuffer_);
    gl_.BindVertexArray(quadVao_);
    // Triangle-strip order: lower left, lower right, upper left, upper right. The square is 1 unit
    // wide.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    gl_.EnableVertexAttribArray(1);
    // Position and size travel as one four-float attribute, which works because size directly
    // follows the three floats of position in ParticleQuad; moving either field breaks it. The
    // divisor of 1 steps to the next particle per instance, not per corner.
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), nullptr);
    gl_.VertexAttribDivisor(1, 1);
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                            reinterpret_cast<const void*>(offsetof(ParticleQuad, color)));
    gl_.VertexAttribDivisor(2, 1);
    gl_.BindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    meshes_.clear();
    merged_.clear();
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteBuffers(1, &quadBuffer_);
    gl_.DeleteBuffers(1, &particleBuffer_);
    gl_.DeleteVertexArrays(1, &emptyVao_);
    gl_.DeleteVertexArrays(1, &quadVao_);
}

// Uploads a mesh on first use and finds it by id afterwards. The cache does not keep the mesh
// itself alive. The GpuMesh sits behind a unique_ptr, so its address survives growth of the map;
// draw() relies on that when it stores pointers for the whole frame.
const GpuMesh& SceneRenderer::gpuMesh(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh->id());
    if (it == meshes_.end()) it = meshes_.emplace(mesh->id(), CachedMesh{mesh, std::make_unique<GpuMesh>(gl_, *mesh)}).first;
    return *it->second.gpu;
}

void SceneRenderer::forgetUnused() {
    // Every few seconds: drop GPU copies of meshes nobody owns any more (destroyed chunks).
    if (frame_ % kForgetAfterFrames != 0) return;
    // A mesh that still has an owner keeps its GPU copy even if it is not drawn.
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.mesh.expired(); });
    for (auto it = merged_.begin(); it != merged_.end();) {
        // The counter goes up once per sweep, not per frame: an empty batch is erased at the third
        // sweep that finds it empty, which is some 240 to 360 frames after it emptied, unless a
        // rebuild resets the count.
        if (it->second.empty() && ++it->second.unusedFrames > 2) it = merged_.erase(it);
        else ++it;
    }
}

void SceneRenderer::draw(RenderWorld& world, const Camera* camera, GLuint framebuffer, glm::ivec2 size,
                         const std::vector<ParticleQuad>& particles, RenderStats& stats) {
    ++frame_;
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    const Light* sun = world.sun();
    // Supplies colour, intensity and shadow settings when the scene has no light; the direction is
    // chosen separately below.
    const Light defaultSun;
    const Light& light = sun ? *sun : defaultSun;
    // Without a light in the scene the sun stands high in the south-west.
    const glm::vec3 lightDir = sun ? light.direction() : glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
    const glm::vec3 toSun = -lightDir;
    const glm::vec3 sunColor = light.color * light.intensity;
    const SkyLook sky = lookOf(world.sky());

    const glm::mat4 view = camera ? camera->viewMatrix() : glm::mat4(1.0f);
    const glm::mat4 proj = camera ? camera->projectionMatrix(aspect) : glm::perspective(1.0f, aspect, 0.3f, 100.0f);
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = camera ? camera->transform().position() : glm::vec3(0.0f);
    const int mapSize = std::clamp(light.shadowMapSize, 256, 4096);
    // A new map holds no shadows yet, so the age of -1 forces a shadow pass before it is sampled.
    if (mapSize != shadows_->size()) {
        shadows_ = std::make_unique<ShadowMap>(gl_, mapSize);
        shadowAge_ = -1;
    }
    const bool shadowsOn = camera && light.shadows && shadows_->ok() && light.shadowStrength > 0.0f;
    const glm::mat4 lightViewProj =
        shadowsOn ? ShadowMap::fit(view, camera->fieldOfView, aspect, camera->nearClip, light.shadowDistance, lightDir,
                                   mapSize)
                  : glm::mat4(1.0f);
    const Frustum viewFrustum(viewProj);
    const Frustum lightFrustum(lightViewProj);
    bool drawShadows = false;
    if (shadowsOn) {
        // With shadowEveryFrames at 3 the age runs 0, 1, 2 and the map is drawn again on the third
        // frame after the last pass; 0 or less counts as 1, which draws it each frame. A changed
        // light matrix redraws at once, because the main pass looks up shadows with the new
        // matrix. Casters that move on their own show up only at the next pass.
        const int every = std::max(1, light.shadowEveryFrames);
        drawShadows = shadowAge_ < 0 || shadowAge_ + 1 >= every || lightViewProj != shadowViewProj_;
        shadowAge_ = drawShadows ? 0 : shadowAge_ + 1;
        if (drawShadows) shadowViewProj_ = lightViewProj;
    } else {
        // Forgets the kept map, so shadows switched on again start with a fresh pass.
        shadowAge_ = -1;
    }

    // Sort what there is into groups.
    std::map<std::pair<std::uint64_t, const Texture*>, Group> opaque;
    // Keyed by mesh alone, since the shadow pass binds no texture: a tyre and a cylinder with
    // different textures share one draw of the coarse cylinder, while the opaque groups above
    // split by texture too.
    std::map<std::uint64_t, Group> casters;
    std::vector<Transparent> transparent;
    // Batches persist between frames, so begin() has to run on them before the first add() of this
    // frame.
    for (auto& [key, batch] : merged_) batch.begin();
    if (camera) {
        for (const DrawItem& d : world.items()) {
            const MeshPtr& mesh = d.renderer->mesh();
            if (!mesh || mesh->indices.empty()) continue;
            const Material* m = d.renderer->activeMaterial();
            const Texture* tex = m ? textures_.get(m->texture) : nullptr;
            const InstanceData inst = instanceOf(d, m);
            // Tested against this draw's own frustum instead of d.visible, because an offscreen
            // picture can have another aspect than the last gathering used.
            const bool seen = viewFrustum.intersects(d.bounds);
            if (!seen) ++stats.culled;
            if (m && m->transparent) {
                if (seen)
                    transparent.push_back({&gpuMesh(mesh), tex, inst, glm::length(d.bounds.center() - eye),
                                           static_cast<std::int64_t>(mesh->triangleCount())});
                // Skips the rest of the loop, so transparent objects are neither merged nor cast
                // shadows.
                continue;
            }
            // Small meshes join their batch even when out of view. Leaving them out would change
            // the batch, and so rebuild it, whenever the camera turned; the batch is tested
            // against the view as a whole later.
            if (mesh->vertices.size() <= kMergeVertexLimit && !isShape(mesh.get())) {
                MergedBatch::Member mm{mesh.get(), mesh->id(), d.world, inst.color, inst.uvTransform, inst.params};
                // castShadows is part of the key so that the shadow pass can take or leave a batch
                // as a whole.
                merged_[{tex, d.renderer->castShadows}].add(mm);
                continue;
            }
            const GpuMesh& gpu = gpuMesh(mesh);
            if (seen) {
                Group& g = opaque[{mesh->id(), tex}];
                g.gpu = &gpu;
                g.texture = tex;
                g.triangles = static_cast<std::int64_t>(mesh->triangleCount());
                g.instances.push_back(inst);
            }
            // Does not depend on seen: an object outside the camera's view can still throw its
            // shadow into it.
            if (shadowsOn && d.renderer->castShadows && lightFrustum.intersects(d.bounds)) {
                const MeshPtr& caster = shadowProxy(mesh);
                Group& g = casters[caster->id()];
                g.gpu = &gpuMesh(caster);
                g.closed = caster.get() != mesh.get() || closedShape(mesh.get());
                g.triangles = static_cast<std::int64_t>(caster->triangleCount());
                g.instances.push_back(inst);
            }
        }
    }
    // Rebuild merged batches whose members changed.
    for (auto& [key, batch] : merged_) {
        if (batch.empty() || !batch.changed()) continue;
        // The four arrays are shared by all batches, so the uploads below must happen before the
        // next build() fills them again.
        batch.build(scratchVertices_, scratchIndices_, shadowVertices_, shadowIndices_);
        if (!batch.gpu) batch.gpu = std::make_unique<GpuMesh>(gl_);
        if (!batch.shadowGpu) batch.shadowGpu = std::make_unique<GpuMesh>(gl_);
        batch.gpu->update(scratchVertices_, scratchIndices_);
        batch.shadowGpu->update(shadowVertices_, shadowIndices_);
        batch.unusedFrames = 0;
        ++stats.mergedRebuilds;
    }

    // One upload of every instance value of the frame.
    instances_.clear();
    std::vector<InstancedDraw> opaqueDraws, casterDraws;
    // Appends a group to the shared instance array. The byte offset is read before the insert:
    // with 10 instances already packed, the group starts at 10 * sizeof(InstanceData).
    auto pack = [&](Group& g, std::vector<InstancedDraw>& out) {
        out.push_back({g.gpu, g.texture, instances_.size() * sizeof(InstanceData), static_cast<int>(g.instances.size()),
                       g.triangles, g.closed});
        instances_.insert(instances_.end(), g.instances.begin(), g.instances.end());
    };
    for (auto& [k, g] : opaque) pack(g, opaqueDraws);
    for (auto& [k, g] : casters) pack(g, casterDraws);
    // Marks where the transparent instances begin. They are appended after sorting, so the one at
    // sorted place i lies at transparentBase + i, which the transparent pass uses as its offset.
    const size_t transparentBase = instances_.size();
    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (const Transparent& t : transparent) instances_.push_back(t.instance);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Room for at least one instance, so the buffer is never of size zero. When it has to grow it
    // takes twice the need: 100 instances reserve 200, and the next growth comes past 200.
    const size_t bytes = std::max<size_t>(instances_.size(), 1) * sizeof(InstanceData);
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
    // Passing no data asks for fresh storage, so the driver need not wait for draws still reading
    // last frame's values.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                      instances_.data());

    // Shadow pass (kept from an earlier frame when the sun's view is the same and the light allows it).
    if (drawShadows) {
        shadows_->begin();
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LEQUAL);
        gl_.Disable(GL_BLEND);
        gl_.Disable(GL_CULL_FACE);
        gl_.Enable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth a little away from the sun, more on steep slopes, so that lit
        // surfaces do not shadow themselves.
        gl_.PolygonOffset(1.5f, 3.0f);
        gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        depth_->use();
        depth_->set("uLightViewProj", lightViewProj);
        gl_.FrontFace(GL_CCW); // the sun's view is not mirrored
        gl_.CullFace(GL_BACK);
        for (const InstancedDraw& d : casterDraws) {
            if (d.closed) gl_.Enable(GL_CULL_FACE);
            else gl_.Disable(GL_CULL_FACE);
            d.gpu->bind(instanceBuffer_, d.offset);
            d.gpu->draw(d.count);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
            stats.shadowTriangles += d.triangles * d.count;
        }
        gl_.Disable(GL_CULL_FACE); // merged meshes need not be closed
        for (auto& [key, batch] : merged_) {
            if (!std::get<1>(key) || batch.empty() || !batch.shadowGpu || !lightFrustum.intersects(batch.bounds()))
                continue;
            batch.shadowGpu->bind(0, 0);
            batch.shadowGpu->draw(1);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
            stats.shadowTriangles += batch.shadowGpu->indexCount() / 3;
        }
        gl_.Disable(GL_POLYGON_OFFSET_FILL);
        // glClear obeys the colour mask, so the main pass could not clear its picture if this
        // stayed off.
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // Main pass.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, size.x, size.y);
    // The depth clear likewise needs depth writes switched on.
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no camera just the sky is painted, without a depth test; particles and the cache sweep
    // are skipped.
    if (!camera) {
        drawSky(viewProj, toSun, sunColor, sky, false);
        ++stats.drawCalls;
        return;
    }

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CW); // the view flips handedness (see Camera::viewMatrix)
    gl_.Disable(GL_BLEND);
    lit_->use();
    lit_->set("uViewProj", viewProj);
    lit_->set("uLightViewProj", lightViewProj);
    lit_->set("uTexture", kTextureUnit);
    lit_->set("uShadowMap", kShadowUnit);
    lit_->set("uSunDirection", toSun);
    lit_->set("uSunColor", sunColor);
    lit_->set("uSkyColor", sky.top);
    lit_->set("uGroundColor", sky.ground);
    lit_->set("uAmbient", sky.ambient);
    // The same colour as the sky's horizon, so that distant surfaces fade into it.
    lit_->set("uFogColor", sky.horizon);
    lit_->set("uFog", sky.fog);
    lit_->set("uCameraPosition", eye);
    // Holds strength, the width of one map texel, softness and an on switch; a 2048 map gives a
    // texel of about 0.00049.
    lit_->set("uShadow", glm::vec4(light.shadowStrength, 1.0f / static_cast<float>(shadows_->size()),
                                   light.shadowSoftness, shadowsOn ? 1.0f : 0.0f));
    shadows_->bindForSampling(kShadowUnit);
    // Without a texture the white one is bound, so the unit does not keep the previous draw's
    // texture, and the shader is told not to use it.
    auto bindTexture = [&](const Texture* t) {
        (t ? *t : textures_.white()).bind(kTextureUnit);
        lit_->set("uUseTexture", t ? 1.0f : 0.0f);
    };
    for (const InstancedDraw& d : opaqueDraws) {
        bindTexture(d.texture);
        d.gpu->bind(instanceBuffer_, d.offset);
        d.gpu->draw(d.count);
        ++stats.drawCalls;
        stats.instances += d.count;
        stats.triangles += d.triangles * d.count;
    }
    for (auto& [key, batch] : merged_) {
        if (batch.empty() || !batch.gpu || !viewFrustum.intersects(batch.bounds())) continue;
        bindTexture(std::get<0>(key));
        batch.gpu->bind(0, 0);
        batch.gpu->draw(1);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(batch.memberCount());
        stats.triangles += batch.gpu->indexCount() / 3;
    }

    // The sky after the solid world, only where it left the far depth: pixels under the site are not shaded
    // twice.
    drawSky(viewProj, toSun, sunColor, sky, true);
    ++stats.drawCalls;

    // Transparent surfaces, far to near, seen from both sides.
    if (!transparent.empty()) {
        // drawSky() switched to its own program. The values set on lit_ earlier stay with it and
        // need not be sent again.
        lit_->use();
        gl_.Enable(GL_BLEND);
        // Alpha has its own factors so that an opaque picture stays opaque: a surface of alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so solid things hide these surfaces, but not written, so
        // particles drawn later still show behind them.
        gl_.DepthMask(GL_FALSE);
        gl_.Disable(GL_CULL_FACE);
        for (size_t i = 0; i < transparent.size(); ++i) {
            const Transparent& t = transparent[i];
            bindTexture(t.texture);
            // One draw per surface, since grouping equal meshes would break the far-to-near order.
            t.gpu->bind(instanceBuffer_, (transparentBase + i) * sizeof(InstanceData));
            t.gpu->draw(1);
            ++stats.drawCalls;
            ++stats.instances;
            stats.triangles += t.triangles;
        }
        gl_.DepthMask(GL_TRUE);
    }
    drawParticles(particles, view, viewProj, eye, sky, stats);
    // Puts vertex array, culling and winding back, so that whatever draws next does not inherit
    // the flipped winding.
    gl_.BindVertexArray(0);
    gl_.Disable(GL_CULL_FACE);
    gl_.FrontFace(GL_CCW);
    forgetUnused();
}

// Fills the picture with a single triangle. behindWorld keeps the depth test on so that solid
// surfaces stay in front; without it the sky covers everything. Depth writes are off during the
// draw and on again afterwards, since later passes and clears count on them.
void SceneRenderer::drawSky(const glm::mat4& viewProj, glm::vec3 toSun, glm::vec3 sunColor, const SkyLook& sky,
                            bool behindWorld) {
    if (behindWorld) {
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LEQUAL); // the sky lies on the far plane: it passes only where the clear is left
    } else {
        gl_.Disable(GL_DEPTH_TEST);
    }
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    sky_->use();
    sky_->set("uInverseViewProj", glm::inverse(viewProj));
    sky_->set("uTop", sky.top);
    sky_->set("uHorizon", sky.horizon);
    sky_->set("uGround", sky.ground);
    sky_->set("uSunDirection", toSun);
    sky_->set("uSunColor", sunColor);
    // No vertex attributes are read, but core-profile GL still needs a vertex array bound for a
    // draw.
    gl_.BindVertexArray(emptyVao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.DepthMask(GL_TRUE);
}

// Draws the particles as one instanced call: 50 particles are 50 copies of the four-corner strip.
// It comes last in the main pass, testing depth without writing it, so particles vanish behind
// solid objects but do not cut holes in one another.
void SceneRenderer::drawParticles(const std::vector<ParticleQuad>& particles, const glm::mat4& view,
                                  const glm::mat4& viewProj, glm::vec3 eye, const SkyLook& sky, RenderStats& stats) {
    if (particles.empty()) return;
    gl_.BindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const size_t bytes = particles.size() * sizeof(ParticleQuad);
    // Grows to twice the need and does not shrink, like the instance buffer.
    if (bytes > particleCapacity_) particleCapacity_ = bytes * 2;
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles.data());
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    particle_->use();
    particle_->set("uViewProj", viewProj);
    // The camera's right and up axes in world space are the first two rows of the view matrix.
    particle_->set("uCameraRight", glm::vec3(view[0][0], view[1][0], view[2][0]));
    // glm indexes the column first, so holding the second index at 1 reads out a row.
    particle_->set("uCameraUp", glm::vec3(view[0][1], view[1][1], view[2][1]));
    particle_->set("uTexture", kTextureUnit);
    particle_->set("uFogColor", sky.horizon);
    particle_->set("uFog", sky.fog);
    particle_->set("uCameraPosition", eye);
    textures_.softSpot().bind(kTextureUnit);
    gl_.BindVertexArray(quadVao_);
    gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    gl_.DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(particles.size());
}

} // namespace dig
