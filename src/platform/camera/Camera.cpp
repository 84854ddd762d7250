/*
 * Builds the view and projection matrices and uses them in both directions, from a screen point to
 * a world ray and from a world point to the screen. Viewport coordinates run from 0 to 1 with y =
 * 0 at the top. A camera is known to the RenderWorld only while switched on.
 */
#include "platform/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(Camera, t) {
    t.field("fieldOfView", &Camera::fieldOfView, {1, 179});
    t.field("nearClip", &Camera::nearClip, {0.001, 1000});
    t.field("farClip", &Camera::farClip, {0.01, 1e6});
    t.field("depth", &Camera::depth);
}

void Camera::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void Camera::switchedOff() { runtime().service<RenderWorld>().remove(*this); }

glm::mat4 Camera::viewMatrix() const {
    // Objects look along +Z with +X to their right; GL's view space looks along -Z. Flipping z keeps the
    // camera's right on the right of the screen (a mirror, so front faces wind clockwise on screen).
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // A zero or negative aspect, as from a window without height, falls back to 1 to avoid a
    // broken matrix.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport, float aspect) const {
    const glm::mat4 inv = glm::inverse(projectionMatrix(aspect) * viewMatrix());
    // The top left corner (0, 0) becomes (-1, 1), as y points up in GL's device space.
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f);
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Undoing a perspective projection leaves w different from 1, so both points need the divide
    // before they are positions.
    nearP /= nearP.w;
    farP /= farP.w;
    // The ray starts on the near plane, not at the camera's position.
    return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world, float aspect) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // The third value is the distance along the viewing direction: positive in front, negative
    // behind. Callers need its sign, because a point behind the camera can still give x and y
    // within 0 to 1.
    return {(clip.x / w) * 0.5f + 0.5f, 0.5f - (clip.y / w) * 0.5f, -view.z};
}

Camera* Camera::main(Runtime& runtime) {
    auto* world = runtime.findService<RenderWorld>();
    return world ? world->mainCamera() : nullptr;
}

} // namespace dig
