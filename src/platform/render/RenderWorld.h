#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Service.h"
#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFile.h"

namespace dig {

class Camera;
class Light;
class MeshRenderer;
class Sky;

/// One renderer's pose this frame.
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    glm::mat4 world{1.0f};
    Bounds bounds;
    bool visible = false; ///< inside the main camera's view
};

/// What there is to draw: the switched-on renderers, cameras, lights and skies, and each frame the poses
/// and visibility of the renderers. Runs headless too, so "is it on screen" means the same with and
/// without a window.
class RenderWorld : public Service {
public:
    /// Width / height of the view used for visibility when no window says otherwise.
    static constexpr float defaultAspect = 16.0f / 9.0f;

    /// Made by runtime.service<RenderWorld>().
    explicit RenderWorld(Runtime& runtime) : Service(runtime) {}

    /// A renderer switched on (called by MeshRenderer).
    void add(MeshRenderer& r);
    /// A renderer switched off; it also leaves this frame's gathered list.
    void remove(MeshRenderer& r);
    /// A camera switched on.
    void add(Camera& c);
    /// A camera switched off.
    void remove(Camera& c);
    /// A light switched on.
    void add(Light& l);
    /// A light switched off.
    void remove(Light& l);
    /// A sky switched on.
    void add(Sky& s);
    /// A sky switched off.
    void remove(Sky& s);

    /// The switched-on camera with the highest depth (first made wins a tie), or nullptr.
    [[nodiscard]] Camera* mainCamera() const;
    /// The first switched-on light, or nullptr.
    [[nodiscard]] Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }
    /// The first switched-on sky, or nullptr (defaults then).
    [[nodiscard]] Sky* sky() const { return skies_.empty() ? nullptr : skies_.front(); }
    /// Switched-on renderers in the order they came on.
    [[nodiscard]] const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    /// Width / height of the screen (the window sets it on every resize).
    void setAspect(float aspect) { aspect_ = aspect > 0.0f ? aspect : defaultAspect; }
    /// Width / height used for visibility.
    [[nodiscard]] float aspect() const { return aspect_; }

    /// Gathers poses and marks what the main camera sees (after the cameras moved in lateFrame).
    void afterLateFrame() override;
    /// Poses and visibility from the last gathering.
    [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }
    /// The main camera's view volume at the last gathering.
    [[nodiscard]] const Frustum& viewFrustum() const { return frustum_; }
    /// Re-gathers now (the renderer calls it when nothing did this frame, e.g. a capture before frames).
    void gather();

    /// Shared meshes read from files under the assets folder.
    [[nodiscard]] MeshFileCache& meshFiles() { return meshFiles_; }

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Sky*> skies_;
    std::vector<DrawItem> items_;
    Frustum frustum_;
    MeshFileCache meshFiles_;
    float aspect_ = defaultAspect;
};

} // namespace dig
