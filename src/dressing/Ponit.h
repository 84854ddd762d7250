#pragma once
#include "platform/core/Component.h"

namespace dig {

/// A marker with a flag that the scene may read; it starts off.
class Ponit : public Component {
public:
    bool Assigned = false;

    void started() override { Assigned = false; }
};

} // namespace dig
