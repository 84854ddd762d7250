/*
 * Passes a clip name to the Animation on the same object, or logs the object's path when it has
 * none.
 */
#include "dressing/ChangeAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void ChangeAnimation::Anim(std::string animName) {
    if (auto* animation = getComponent<Animation>())
        animation->play(animName);
    else
        runtime().log().write("ChangeAnimation: no Animation on " + object().path());
}

DIG_REGISTER_TYPE(ChangeAnimation, t) {
    t.method("Anim", &ChangeAnimation::Anim);
}

} // namespace dig
