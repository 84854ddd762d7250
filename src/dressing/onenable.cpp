/*
 * Hands the runtime's log to the registered event list from the switchedOn callback.
 */
#include "dressing/onenable.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void onenable::switchedOn() {
    managerevent.invoke(runtime().log());
}

DIG_REGISTER_TYPE(onenable, t) {
    t.field("managerevent", &onenable::managerevent);
}

} // namespace dig
