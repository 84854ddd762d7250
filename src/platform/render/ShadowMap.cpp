/*
 * Owns a depth texture with the framebuffer that renders into it, and works out the light matrix
 * for it. A shadow pass starts with begin, which leaves the depth target and its viewport set, and
 * bindForSampling later offers the result to a shader. fit needs no object, so the map size passed
 * to it must match the texture for the snapping to work.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace dig {

namespace {
// Casters this far behind the covered sphere (towards the sun) still throw shadows into it.
constexpr float kCasterReach = 80.0f;
} // namespace

ShadowMap::ShadowMap(const GlApi& gl, int size) : gl_(gl), size_(size) {
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups through a shadow sampler return the outcome of the depth test instead of the depth,
    // so linear filtering blends test results and softens the edge.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    ok_ = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteTextures(1, &texture_);
}

glm::mat4 ShadowMap::fit(const glm::mat4& cameraView, float fovY, float aspect, float nearClip, float distance,
                         glm::vec3 lightDirection, int mapSize) {
    // Bounding sphere of the view slice [near, distance]: its centre lies on the view axis.
    const float tanY = std::tan(glm::radians(fovY) * 0.5f);
    const float tanX = tanY * aspect;
    const float k = tanX * tanX + tanY * tanY;
    const float n = nearClip, f = std::max(distance, nearClip + 1.0f);
    // This point is equally far from the near and far corners of the slice. A wide view would push
    // it past the far plane, so it is capped next: with n = 1, f = 100 and k = 2 it is 151.5 and
    // becomes 100.
    float z = 0.5f * (n + f) * (1.0f + k); // distance of the centre along the view axis
    z = std::min(z, f);
    const float radius = std::sqrt((f - z) * (f - z) + f * f * k);
    const glm::mat4 invView = glm::inverse(cameraView);
    const glm::vec3 centre = glm::vec3(invView * glm::vec4(0.0f, 0.0f, -z, 1.0f));

    const glm::vec3 dir = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical sun
    // uses z.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    // Snap the centre to whole texels in light space.
    glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    // The radius does not depend on the camera's pose, so the texel size stays fixed as the camera
    // moves. With radius 64 and 2048 texels it is 0.0625, and c.x = 10.1 snaps to 10.0625.
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                      -c.z - radius - kCasterReach, -c.z + radius);
    return proj * lightView;
}

void ShadowMap::begin() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, size_, size_);
    // A clear obeys the depth mask, so depth writing must be on first.
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindForSampling(int unit) const {
    gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
}

} // namespace dig
