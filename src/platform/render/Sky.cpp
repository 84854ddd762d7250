#include "platform/render/Sky.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(Sky, t) {
    t.field("topColor", &Sky::topColor);
    t.field("horizonColor", &Sky::horizonColor);
    t.field("groundColor", &Sky::groundColor);
    t.field("ambient", &Sky::ambient);
    t.field("fog", &Sky::fog);
    t.field("fogStart", &Sky::fogStart);
    t.field("fogEnd", &Sky::fogEnd);
}

void Sky::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void Sky::switchedOff() { runtime().service<RenderWorld>().remove(*this); }

} // namespace dig
