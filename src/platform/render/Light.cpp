/*
 * Registers the light's settings by name, most numbers with a range, and keeps the light listed in
 * the RenderWorld service from switchedOn() until switchedOff().
 */
#include "platform/render/Light.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(Light, t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity, {0, 1000});
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength, {0, 1});
    t.field("shadowSoftness", &Light::shadowSoftness, {0, 100});
    t.field("shadowDistance", &Light::shadowDistance, {0, 100000});
    t.field("shadowEveryFrames", &Light::shadowEveryFrames, {1, 60});
    t.field("shadowMapSize", &Light::shadowMapSize, {256, 4096});
}

void Light::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void Light::switchedOff() { runtime().service<RenderWorld>().remove(*this); }
// Normalizing gives length 1 whatever the length of forward(), which must not be zero.
glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

} // namespace dig
