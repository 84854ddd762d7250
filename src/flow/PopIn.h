#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Pops its object in each time it comes on screen: from nothing to full size with a little overshoot,
/// after `delay` seconds (a row of stars in turn, a face after the panel).
class PopIn : public Component {
public:
    float delay = 0.0f;    ///< seconds before it grows
    float seconds = 0.4f;  ///< how long the growing takes

    void switchedOn() override;
};

} // namespace dig
