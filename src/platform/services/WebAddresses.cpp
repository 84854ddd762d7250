/*
 * Registers the three address strings as reflected fields, each under its member's own name.
 */
#include "platform/services/WebAddresses.h"

#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(WebAddresses, t) {
    t.field("privacyPolicy", &WebAddresses::privacyPolicy);
    t.field("developerPage", &WebAddresses::developerPage);
    t.field("ratePage", &WebAddresses::ratePage);
}

} // namespace dig
