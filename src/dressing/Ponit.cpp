/*
 * Registers the marker's flag so that it can be reached by name.
 */
#include "dressing/Ponit.h"

#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(Ponit, t) {
    t.field("Assigned", &Ponit::Assigned);
}

} // namespace dig
