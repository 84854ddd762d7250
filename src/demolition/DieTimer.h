#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Destroys its object once it has been switched on for `SecondsToDie` of game time (loose chunks, effects).
class DieTimer : public Component {
public:
    float SecondsToDie = 0.0f;      ///< seconds
    float OffscreenLifeTime = 0.0f; ///< kept for scene data; the structure decides what happens off screen

    void started() override;
    void frame() override;

    /// Seconds counted so far.
    [[nodiscard]] float elapsed() const { return m_fTimer; }

private:
    float m_fTimer = 0.0f;
    bool dying_ = false;
};

} // namespace dig
