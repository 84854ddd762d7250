#pragma once
#include "platform/core/Component.h"
#include "platform/data/EventList.h"

namespace dig {

/// Fires `managerevent` when its object first becomes active.
class onstart : public Component {
public:
    EventList managerevent;

    void started() override;
};

} // namespace dig
