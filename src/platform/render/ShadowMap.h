#pragma once
#include <glm/glm.hpp>

#include "platform/render/GlApi.h"

namespace dig {

/// The sun's depth picture of the scene near the camera, sampled with comparison for soft shadow edges.
class ShadowMap {
public:
    /// Texels per side unless the light asks for another size.
    static constexpr int kSize = 2048;

    /// Makes the depth texture of `size` texels a side and its framebuffer; ok() tells whether the driver
    /// took it.
    explicit ShadowMap(const GlApi& gl, int size = kSize);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Light view-projection covering what the camera sees up to `distance` metres; snapped to whole
    /// texels of a map `mapSize` texels a side, so shadow edges do not crawl while the camera moves.
    [[nodiscard]] static glm::mat4 fit(const glm::mat4& cameraView, float fovYDegrees, float aspect, float nearClip,
                                       float distance, glm::vec3 lightDirection, int mapSize = kSize);

    /// Binds the depth target and clears it.
    void begin() const;
    /// Binds the depth texture to a texture unit for sampling.
    void bindForSampling(int unit) const;
    /// Texels per side.
    [[nodiscard]] int size() const { return size_; }
    /// True when the framebuffer is complete.
    [[nodiscard]] bool ok() const { return ok_; }

private:
    const GlApi& gl_;
    int size_ = kSize;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    bool ok_ = false;
};

} // namespace dig
