#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// Developer slow motion: four keys set the time scale to 0, 0.05, 0.3 and 1.
class KeyPressPaused : public Component {
public:
    std::string motionSlow0 = "7";  ///< time scale 0
    std::string motionSlow1 = "8";  ///< time scale 0.05
    std::string motionMedium = "9"; ///< time scale 0.3
    std::string motionFast = "0";   ///< time scale 1

    void frame() override;
};

} // namespace dig
