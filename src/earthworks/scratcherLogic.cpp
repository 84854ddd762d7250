/*
 * Destroys debris that enters the trigger and switches on the dust emitter found at start, while a
 * timed routine switches it off again.
 */
#include "earthworks/scratcherLogic.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"

namespace dig {

namespace {
constexpr const char* kDebrisTag = "Finish";
constexpr double kDustSeconds = 5.0;
} // namespace

void scratcherLogic::started() {
    ps = object().getComponentInChildren<ParticleSystem>();
    if (!ps) runtime().log().write("scratcherLogic: no particle system on " + object().path());
}

void scratcherLogic::triggerEntered(Collider& other) {
    GameObject& piece = other.object();
    runtime().log().write(piece.name());
    if (!piece.compareTag(kDebrisTag)) return;
    runtime().destroy(piece);
    if (ParticleSystem* dust = ps.get()) {
        // dustFor clears only this flag and does not stop the system, so it is set again even when
        // the system is still playing.
        dust->emitting = true;
        if (!dust->isPlaying()) dust->play();
    }
    startRoutine(dustFor());
}

// Each piece stops the dust 5 s after it arrived, also while later pieces still come.
Routine scratcherLogic::dustFor() {
    co_await wait(kDustSeconds);
    // The emitter is looked up again because it may have gone during the wait.
    if (ParticleSystem* dust = ps.get()) dust->emitting = false;
}

DIG_REGISTER_TYPE(scratcherLogic, t) { (void)t; }

} // namespace dig
