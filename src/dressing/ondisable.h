#pragma once
#include "platform/core/Component.h"
#include "platform/data/EventList.h"

namespace dig {

/// Fires `managerevent` every time it is switched off.
class ondisable : public Component {
public:
    EventList managerevent;

    void switchedOff() override;
};

} // namespace dig
