/*
 * Restarts a delayed scale-up from zero each time the object is switched on.
 */
#include "flow/PopIn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"

namespace dig {

void PopIn::switchedOn() {
    TweenEngine& tweens = runtime().tweens();
    // Ends a pop still under way from an earlier switch-on, so two tweens do not both drive the
    // scale.
    tweens.kill(object());
    // Set at once, because the tween waits for `delay` and the object would be seen at its old
    // size until then.
    object().transform().setLocalScale(glm::vec3(0.0f));
    tweens.scale(object(), 1.0f, seconds).delay(delay).ease(Ease::BackOut);
}

DIG_REGISTER_TYPE(PopIn, t) {
    t.field("delay", &PopIn::delay);
    t.field("seconds", &PopIn::seconds);
}

} // namespace dig
