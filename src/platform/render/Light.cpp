#include "platform/render/Light.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(Light, t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
    t.field("shadowSoftness", &Light::shadowSoftness);
    t.field("shadowDistance", &Light::shadowDistance);
}

void Light::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void Light::switchedOff() { runtime().service<RenderWorld>().remove(*this); }
glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

} // namespace dig
