/*
 * Runs the drawing of a frame: it gathers live particles into one list, lets the scene renderer
 * and then the interface renderer draw into a framebuffer, and writes pending captures. render()
 * does this for the window and drawOffscreen() for a temporary framebuffer; both go through
 * drawAll() and share the particle list. attach() has to come first, as both return without
 * drawing until then.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/Runtime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"

namespace dig {

Renderer::Renderer(Runtime& runtime) : Service(runtime) {}

// Defined here because the header only forward-declares the types behind the unique_ptr members.
// The GL context must still exist, as the scene renderer deletes its GL objects; it goes before
// the texture library it refers to.
Renderer::~Renderer() = default;

bool Renderer::attach(Window& window) {
    window_ = &window;
    const GlApi& gl = window.gl();
    textures_ = std::make_unique<TextureLibrary>(gl, runtime().config().assetsDir, runtime().log());
    scene_ = std::make_unique<SceneRenderer>(gl, *textures_);
    ui_ = std::make_unique<UiRenderer>(gl);
    // A scene error hides an interface error, and only the scene error makes the result false.
    if (!scene_->error().empty()) error_ = scene_->error();
    else if (!ui_->error().empty()) error_ = ui_->error();
    // Interface text missing is worth a line but not worth stopping for.
    return scene_->error().empty();
}

void Renderer::collectParticles() {
    particles_.clear();
    for (const ParticleSystem* ps : runtime().findObjectsOfType<ParticleSystem>()) {
        if (!ps->activeAndEnabled()) continue;
        for (const Particle& p : ps->particles())
            particles_.push_back({ps->worldPosition(p), ps->sizeOf(p), ps->colorOf(p)});
    }
}

void Renderer::drawAll(unsigned framebuffer, glm::ivec2 size, RenderStats& stats) {
    // Reset here because the scene renderer adds to the figures instead of setting them.
    stats = {};
    auto& world = runtime().service<RenderWorld>();
    scene_->draw(world, world.mainCamera(), framebuffer, size, particles_, stats);
    ui_->draw(runtime(), size, stats);
}

void Renderer::render() {
    if (!window_ || !scene_) return;
    const glm::ivec2 size = window_->drawableSize();
    if (size.x <= 0 || size.y <= 0) return;
    auto& world = runtime().service<RenderWorld>();
    // Serves the next gathering; the scene renderer works out its own aspect from size.
    world.setAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
    collectParticles();
    drawAll(0, size, stats_);
    takeCaptures(size);
}

Pixels Renderer::drawOffscreen(glm::ivec2 size, RenderStats* statsOut) {
    Pixels out;
    if (!window_ || !scene_) return out;
    const GlApi& gl = window_->gl();
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // A request of 0 × 500 becomes 1 × 500, and sides above the driver's limit are cut to it, so
    // the picture can differ in size from the one asked for.
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(std::max(maxSize, 1)));
    GLuint fbo = 0, color = 0, depth = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.GenRenderbuffers(1, &color);
    gl.GenRenderbuffers(1, &depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        RenderStats stats;
        runtime().service<RenderWorld>().setAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
        collectParticles();
        drawAll(fbo, size, stats);
        if (statsOut) *statsOut = stats;
        // Bound again so that the read does not depend on what the drawing left bound.
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        out.width = size.x;
        out.height = size.y;
        out.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteRenderbuffers(1, &color);
    gl.DeleteRenderbuffers(1, &depth);
    gl.DeleteFramebuffers(1, &fbo);
    return out;
}

void Renderer::takeCaptures(glm::ivec2 size) {
    auto* capture = runtime().findService<ScreenCapture>();
    if (!capture || capture->pending() == 0) return;
    const GlApi& gl = window_->gl();
    for (const ScreenCapture::Request& r : capture->take()) {
        Pixels p;
        if (r.sizeFactor == 1) {
            p.width = size.x;
            p.height = size.y;
            p.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            // The window has not swapped yet, so the finished frame is still in the back buffer.
            gl.ReadBuffer(GL_BACK);
            gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
            gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        } else {
            // Draws the scene afresh at the larger size: a 1280 × 720 window with factor 2 gives
            // 2560 × 1440. The window's own figures in stats_ stay as they are.
            p = drawOffscreen(size * r.sizeFactor);
        }
        // The picture is opaque whatever the interface blended into the alpha channel.
        for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
        std::string error;
        // Without a picture writePng is not called and error stays empty, so the log line names
        // the file instead.
        if (p.width > 0 && writePng(r.file, p, true, error)) capture->noteWritten();
        else runtime().log().write("screen capture failed: " + (error.empty() ? r.file.string() : error));
    }
}

} // namespace dig
