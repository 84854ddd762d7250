#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Tumbles its object about its own axes at 15, 30 and 45 degrees per second (x, y, z).
class rotator : public Component {
public:
    void frame() override;
};

} // namespace dig
