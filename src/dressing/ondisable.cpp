/*
 * Hands the runtime's log to the registered event list from the switchedOff callback.
 */
#include "dressing/ondisable.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void ondisable::switchedOff() {
    managerevent.invoke(runtime().log());
}

DIG_REGISTER_TYPE(ondisable, t) {
    t.field("managerevent", &ondisable::managerevent);
}

} // namespace dig
