/*
 * Registers the sky's colours, ambient strength and fog settings by name with the type system, and
 * adds the component to the RenderWorld service while it is switched on, removing it when switched
 * off.
 */
#include "platform/render/Sky.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderWorld.h"

namespace dig {

DIG_REGISTER_TYPE(Sky, t) {
    t.field("topColor", &Sky::topColor);
    t.field("horizonColor", &Sky::horizonColor);
    t.field("groundColor", &Sky::groundColor);
    t.field("ambient", &Sky::ambient, {0, 10});
    t.field("fog", &Sky::fog);
    t.field("fogStart", &Sky::fogStart, {0, 1e6});
    t.field("fogEnd", &Sky::fogEnd, {0, 1e6});
}

void Sky::switchedOn() { runtime().service<RenderWorld>().add(*this); }
void Sky::switchedOff() { runtime().service<RenderWorld>().remove(*this); }

} // namespace dig
