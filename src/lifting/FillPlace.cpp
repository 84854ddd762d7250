/*
 * A latch turns the first trigger contact into one reveal and one event.
 */
#include "lifting/FillPlace.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void FillPlace::triggerEntered(Collider& /*other*/) {
    if (done_) return;
    // Set before `invoke`, so a listener that causes another contact is ignored.
    done_ = true;
    if (GameObject* c = concrete.get()) c->setActive(true);
    filled.invoke(runtime().log());
}

DIG_REGISTER_TYPE(FillPlace, t) {
    t.optionalField("concrete", &FillPlace::concrete);
    t.field("filled", &FillPlace::filled);
}

} // namespace dig
