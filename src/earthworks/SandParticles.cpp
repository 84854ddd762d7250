#include "earthworks/SandParticles.h"

#include <string>

#include "flow/Preferences.h"
#include "flow/ProgressBar.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleHit.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

namespace {
constexpr const char* kHeapName = "UpComing";
constexpr int kCompleteValue = 100;
struct Rise {
    int level;
    float height;  // local y
    float seconds;
};
constexpr Rise kRises[] = {{7, 7.84f, 10.0f}, {9, 10.0f, 15.0f}};
} // namespace

void SandParticles::particleHit(const ParticleHit& hit) {
    // Reports also come to the object that was hit; only this emitter's own sand counts.
    if (!hit.emitter || &hit.emitter->object() != &object() || !hit.object) return;
    GameObject& target = *hit.object;
    runtime().log().write("Collision with: " + target.name());
    if (target.name() != kHeapName) return;
    const int level = Preferences::Instance()->Level();
    for (const Rise& r : kRises)
        if (r.level == level) rise(target, r.height, r.seconds);
}

void SandParticles::rise(GameObject& heap, float height, float seconds) {
    // The heap's box collider marks a heap that has not risen yet; it goes at once so later sand passes through.
    auto* box = heap.getComponent<BoxCollider>();
    if (!box || !box->enabled()) return;
    box->setEnabled(false);
    runtime().destroy(*box);
    Ref<SandParticles> self(this);
    runtime().tweens().moveLocalAxis(heap, Axis::Y, height, seconds).onComplete([self] {
        if (!self) return;
        if (auto* bar = self->runtime().findObjectOfType<ProgressBar>()) bar->Progress(kCompleteValue);
        else self->runtime().log().write("SandParticles: the scene has no ProgressBar");
    });
}

DIG_REGISTER_TYPE(SandParticles, t) { (void)t; }

} // namespace dig
