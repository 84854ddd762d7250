/*
 * Runs a fade cycle on GameManager's black image as a chain of tween callbacks: the end of the
 * fade to black fires Middle and starts the clearing fade, whose end hides the image and fires
 * after. The image is fetched from the manager on each call.
 */
#include "flow/BlackScreenHandler.h"

#include "flow/GameManager.h"
#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

namespace dig {

void BlackScreenHandler::started() {
    // A manager found in the scene replaces the one set in gm; if none is found, the set one
    // stays.
    if (auto* found = runtime().findObjectOfType<GameManager>()) gm = found;
    if (allowstart) blackscrren();
}

void BlackScreenHandler::blackscrren() {
    GameManager* manager = gm.get();
    if (!manager) {
        reportUnset(*this, "gm");
        return;
    }
    Image* image = manager->blkScreen.get();
    if (!image) {
        runtime().log().write("BlackScreenHandler: gm.blkScreen is not set");
        return;
    }
    TweenEngine& tweens = runtime().tweens();
    Ref<BlackScreenHandler> self(this);
    Ref<Image> cover(image);
    // Made transparent before it is switched on, so an alpha left from an earlier fade does not
    // flash up.
    tweens.fade(*image, 0.0f, 0.0f);
    before.invoke(runtime().log());
    image->object().setActive(true);
    // With the default times, before fires at 0 s, Middle at 2 s and after at 4 s.
    tweens.fade(*image, 1.0f, speed).delay(beforeDelay).ease(Ease::Linear).onComplete([self, cover, &tweens] {
        if (!self || !cover) return;
        self->Middle.invoke(self->runtime().log());
        // The handlers of Middle may have destroyed this component or the image, so both are
        // checked again.
        if (!self || !cover) return;
        tweens.fade(*cover, 0.0f, self->speed).delay(self->delaytime).ease(Ease::Linear).onComplete([self, cover] {
            if (cover) cover->object().setActive(false);
            if (self) self->after.invoke(self->runtime().log());
        });
    });
}

DIG_REGISTER_TYPE(BlackScreenHandler, t) {
    t.field("before", &BlackScreenHandler::before);
    t.field("Middle", &BlackScreenHandler::Middle);
    t.field("after", &BlackScreenHandler::after);
    t.field("gm", &BlackScreenHandler::gm);
    t.field("delaytime", &BlackScreenHandler::delaytime, {0, 3600});
    t.field("speed", &BlackScreenHandler::speed, {0, 3600});
    t.field("beforeDelay", &BlackScreenHandler::beforeDelay, {0, 3600});
    t.field("allowstart", &BlackScreenHandler::allowstart);
    t.field("resetblack", &BlackScreenHandler::resetblack);
    t.method("blackscrren", &BlackScreenHandler::blackscrren);
}

} // namespace dig
