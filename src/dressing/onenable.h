#pragma once
#include "platform/core/Component.h"
#include "platform/data/EventList.h"

namespace dig {

/// Fires `managerevent` every time it is switched on.
class onenable : public Component {
public:
    EventList managerevent;

    void switchedOn() override;
};

} // namespace dig
