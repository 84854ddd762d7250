#include "earthworks/DigWater.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleHit.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr float kRisePerHit = 0.01f;
constexpr float kRiseSeconds = 2.0f;
} // namespace

void DigWater::frame() { objScale = transform().localScale().y; }

// Every hit starts a new rise from the latest stored height, so the water keeps rising while drops arrive.
void DigWater::particleHit(const ParticleHit& hit) {
    if (hit.object != &object()) return;
    runtime().tweens().scaleAxis(object(), Axis::Y, objScale + kRisePerHit, kRiseSeconds);
}

DIG_REGISTER_TYPE(DigWater, t) { t.field("objScale", &DigWater::objScale); }

} // namespace dig
