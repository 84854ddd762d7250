#include "platform/services/AdServiceStarter.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/AdService.h"

namespace dig {

void AdServiceStarter::created() { startSceneIndex_ = scene().buildIndex(); }

// Moving the object out of its scene waits until the scene is fully built.
void AdServiceStarter::started() {
    runtime().markPersistent(object());
    runtime().service<AdService>().initialise();
}

void AdServiceStarter::frame() {
    if (movedOn_ || !runtime().service<AdService>().initialised()) return;
    movedOn_ = true;
    runtime().scenes().load(startSceneIndex_ + 1);
}

DIG_REGISTER_TYPE(AdServiceStarter, t) {}

} // namespace dig
