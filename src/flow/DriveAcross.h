#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Something to watch while a screen waits: drives its user-interface element from `fromX` to `toX`
/// (anchored position, canvas units) at `speed` units per second, bobbing as if on a bumpy road, and
/// starts again from `fromX` when it has crossed.
class DriveAcross : public Component {
public:
    float fromX = -800.0f; ///< where it comes in (off the left edge)
    float toX = 800.0f;    ///< where it leaves
    float speed = 180.0f;  ///< canvas units per second
    float bob = 6.0f;      ///< height of the bumps, canvas units

    void started() override;
    void frame() override;

private:
    float baseY_ = 0.0f;
    float travelled_ = 0.0f;
};

} // namespace dig
