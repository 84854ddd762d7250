/*
 * Hands the runtime's log to the registered event list from the started callback.
 */
#include "dressing/onstart.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void onstart::started() {
    managerevent.invoke(runtime().log());
}

DIG_REGISTER_TYPE(onstart, t) {
    t.field("managerevent", &onstart::managerevent);
}

} // namespace dig
