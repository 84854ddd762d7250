/*
 * Runs a timed bar and a background scene load side by side and lets the new scene in when both
 * are done. The bar raises allow1, while `_Loading` polls the load and raises allow2. physicsStep
 * waits for the pair, then schedules the black cover and, a little later, the activation.
 */
#include "flow/Loading.h"

#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/AdService.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

namespace dig {

namespace {
constexpr float kTimedBarSeconds = 9.0f;
constexpr float kLoadedProgress = 0.9f; // a held load stops here: loaded, waiting for activation
// Gap between the black cover and the scene switch, which gives the cover time to be drawn first.
constexpr float kActivationDelaySeconds = 0.2f;
} // namespace

void Loading::started() {
    runtime().service<AdService>().showInterstitial();
    allow1 = false;
    allow2 = false;
    runtime().time().setTimeScale(1.0f);
    if (!Image) reportUnset(*this, "Image");
    dig::Image* bar = fill.get();
    if (!bar) {
        // Without the timed bar the screen still loads, at once.
        reportUnset(*this, "fill");
        allow1 = true;
        beginLoad();
        return;
    }
    // The callbacks run later, so each one tests this reference before touching the component.
    Ref<Loading> self(this);
    TweenEngine& tweens = runtime().tweens();
    tweens.fill(*bar, 0.0f, 0.0f).onComplete([self] {
        if (self) self->beginLoad();
    });
    tweens.fill(*bar, 1.0f, kTimedBarSeconds).ease(Ease::Linear).onComplete([self] {
        if (self) self->allow1 = true;
    });
}

void Loading::beginLoad() {
    async = runtime().scenes().loadInBackground(level);
    if (!async) return; // an unknown scene name: the scene manager has said so
    // Without this hold the new scene could replace the screen before the timed bar is full.
    async->allowActivation = false;
    _Loading();
}

// Polls by scheduling itself again until the load is ready. The follow-up hangs on the bar's tween
// completing, so the bar shows each value before the next poll.
void Loading::_Loading() {
    if (!async) return;
    const float p = async->progress();
    dig::Image* bar = Image.get();
    if (!bar) { // reported at start; the load goes on without its bar
        if (p >= kLoadedProgress) allow2 = true;
        else callLater("_Loading", 0.0f);
        return;
    }
    Ref<Loading> self(this);
    if (p >= kLoadedProgress) {
        runtime().tweens().fill(*bar, 1.0f, 0.0f).onComplete([self] {
            if (self) self->allow2 = true;
        });
    } else {
        runtime().tweens().fill(*bar, p, 0.0f).onComplete([self] {
            if (self) self->callLater("_Loading", 0.0f);
        });
    }
}

// Clearing both flags makes the hand-over happen once; otherwise each further step would schedule
// it again.
void Loading::physicsStep() {
    if (!allow1 || !allow2) return;
    allow1 = false;
    allow2 = false;
    callLater("activation", kActivationDelaySeconds);
    callLater("onblackscreen", 0.0f);
}

void Loading::activation() {
    if (async) async->allowActivation = true;
}

void Loading::onblackscreen() {
    if (dig::Image* cover = blackImage.get()) cover->object().setActive(true);
    else reportUnset(*this, "blackImage");
}

// callLater finds its methods by these names, so a renamed entry needs the same change in the
// strings passed there.
DIG_REGISTER_TYPE(Loading, t) {
    t.field("Image", &Loading::Image);
    t.field("fill", &Loading::fill);
    t.field("blackImage", &Loading::blackImage);
    t.field("start", &Loading::start);
    t.field("level", &Loading::level);
    t.field("id", &Loading::id);
    t.method("_Loading", &Loading::_Loading);
    t.method("activation", &Loading::activation);
    t.method("onblackscreen", &Loading::onblackscreen);
}

} // namespace dig
