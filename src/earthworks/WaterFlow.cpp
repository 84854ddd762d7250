/*
 * Slides the surface texture by the elapsed time and ends the run through GameManager when an
 * object with the lost tag enters the trigger.
 */
#include "earthworks/WaterFlow.h"

#include "flow/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

namespace {
constexpr const char* kLostTag = "Over";
} // namespace

void WaterFlow::frame() {
    auto* surface = getComponent<MeshRenderer>();
    if (!surface) return;
    const float t = static_cast<float>(runtime().time().time());
    // The offset is computed from the total time instead of being added up per frame, so frame
    // rate does not affect it: 20 s at 0.1 gives 2.0.
    surface->setMainTextureOffset({t * m_SpeedU, t * m_SpeedV});
}

void WaterFlow::triggerEntered(Collider& other) {
    if (!other.object().compareTag(kLostTag)) return;
    if (auto* gm = runtime().findObjectOfType<GameManager>()) gm->GameOver();
    else runtime().log().write("WaterFlow: the scene has no GameManager");
}

DIG_REGISTER_TYPE(WaterFlow, t) {
    t.field("m_SpeedU", &WaterFlow::m_SpeedU);
    t.field("m_SpeedV", &WaterFlow::m_SpeedV);
}

} // namespace dig
