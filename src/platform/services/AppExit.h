#pragma once
#include <string>

#include "platform/core/Service.h"

namespace dig {

/// Ends the app: the store is flushed at once and the app loop stops after this frame.
class AppExit : public Service {
public:
    explicit AppExit(Runtime& runtime) : Service(runtime) {}
    /// Flushes the store and asks the loop to end after this frame, or, with a return scene set, switches
    /// to that scene instead.
    void quit();
    /// Where quitting leads when the app cannot end itself (a browser page cannot close its tab); empty
    /// on the desktop.
    std::string returnScene;
};

} // namespace dig
