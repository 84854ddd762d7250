#pragma once
#include "platform/core/Service.h"

namespace dig {

/// Ends the app: the store is flushed at once and the app loop stops after this frame.
class AppExit : public Service {
public:
    explicit AppExit(Runtime& runtime) : Service(runtime) {}
    /// Flushes the store and asks the loop to end after this frame.
    void quit();
};

} // namespace dig
