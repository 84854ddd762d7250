#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Service.h"
#include "platform/render/ParticleQuad.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TexturePatterns.h"

namespace dig {

class SceneRenderer;
class TextureLibrary;
class UiRenderer;
class Window;

/// Draws each frame into the window (frame step 8): the 3D world through the main camera, then the
/// interface, then any screen captures asked for during the frame. The window swaps afterwards.
class Renderer : public Service {
public:
    /// Made by runtime.service<Renderer>(); draws nothing until attach().
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;

    /// Starts drawing into `window`, making the GPU resources. False when the driver refused something;
    /// error() says what.
    [[nodiscard]] bool attach(Window& window);
    /// Why attach() failed, or a warning (no font); empty when all is well.
    [[nodiscard]] const std::string& error() const { return error_; }

    void render() override;
    /// Draws the current state into an offscreen picture of `size` pixels (rows bottom-up); its figures
    /// go to `stats` when given.
    [[nodiscard]] Pixels drawOffscreen(glm::ivec2 size, RenderStats* stats = nullptr);
    /// Figures of the last frame drawn to the window.
    [[nodiscard]] const RenderStats& stats() const { return stats_; }

private:
    void drawAll(unsigned framebuffer, glm::ivec2 size, RenderStats& stats);
    void collectParticles();
    void takeCaptures(glm::ivec2 size);

    Window* window_ = nullptr;
    std::string error_;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::vector<ParticleQuad> particles_;
    RenderStats stats_;
};

} // namespace dig
