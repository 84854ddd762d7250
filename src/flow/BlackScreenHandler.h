#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/EventList.h"

namespace dig {

class GameManager;

/// A screen fade through the level run controller's black image, with scene events before it, while the
/// screen is fully black, and after it has cleared (to hide a change such as a hand-over between machines).
class BlackScreenHandler : public Component {
public:
    EventList before;         ///< fired just before the fade to black starts
    EventList Middle;         ///< fired when the screen is fully black
    EventList after;          ///< fired when the screen has cleared
    Ref<GameManager> gm;      ///< owner of the black image; looked up at first activation
    float delaytime = 1.0f;   ///< seconds the screen stays black
    float speed = 1.0f;       ///< seconds of each fade
    float beforeDelay = 1.0f; ///< seconds before the fade to black starts
    bool allowstart = true;   ///< run a cycle at first activation
    bool resetblack = false;

    void started() override;

    /// Runs one fade cycle: black over `speed` s after `beforeDelay` s, then clear after `delaytime` s.
    void blackscrren();
};

} // namespace dig
