#pragma once
#include <glm/glm.hpp>

#include "platform/render/GlApi.h"

namespace dig {

/// The sun's depth picture of the scene near the camera, sampled with comparison for soft shadow edges.
class ShadowMap {
public:
    /// Texels per side.
    static constexpr int kSize = 2048;

    /// Makes the depth texture and its framebuffer; ok() tells whether the driver took it.
    explicit ShadowMap(const GlApi& gl);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Light view-projection covering what the camera sees up to `distance` metres; snapped to whole
    /// texels so shadow edges do not crawl while the camera moves.
    [[nodiscard]] static glm::mat4 fit(const glm::mat4& cameraView, float fovYDegrees, float aspect, float nearClip,
                                       float distance, glm::vec3 lightDirection);

    /// Binds the depth target and clears it.
    void begin() const;
    /// Binds the depth texture to a texture unit for sampling.
    void bindForSampling(int unit) const;
    /// True when the framebuffer is complete.
    [[nodiscard]] bool ok() const { return ok_; }

private:
    const GlApi& gl_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    bool ok_ = false;
};

} // namespace dig
