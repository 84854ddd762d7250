/*
 * Flushes the store before either way out, so the flush happens even when quitting only switches
 * scenes.
 */
#include "platform/services/AppExit.h"

#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

void AppExit::quit() {
    runtime().store().flush();
    if (!returnScene.empty()) {
        runtime().scenes().load(returnScene);
        return;
    }
    runtime().quit();
}

} // namespace dig
