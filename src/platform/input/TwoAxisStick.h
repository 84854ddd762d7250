#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

class RectTransform;

/// A stick for working parts (crane slewing and trolley, boom and hoist): a finger on it sets two named
/// axes from its offset from the centre, each axis clamped on its own to -1..1, so sliding to the edge
/// along one axis gives exactly +1 or -1 there (the cranes move only at full deflection). With
/// `oneAxisAtATime` only the larger deflection counts, so a child moves one part at a time.
class TwoAxisStick : public Component, public PointerReceiver {
public:
    std::string horizontalAxis;  ///< right positive; "" for none
    std::string verticalAxis;    ///< up positive; "" for none
    float radius = 90.0f;        ///< canvas units from the centre to full deflection
    float deadZone = 0.15f;      ///< fraction of the radius that reads as 0
    bool oneAxisAtATime = true;
    Ref<RectTransform> handle;   ///< knob that follows the finger

    [[nodiscard]] bool receivesDrags() const override { return true; }
    void switchedOff() override;
    void pointerPressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void pointerReleased(const PointerEvent& e) override;

    /// Current deflection to the right, -1..1.
    [[nodiscard]] float horizontal() const { return x_; }
    /// Current deflection upwards, -1..1.
    [[nodiscard]] float vertical() const { return y_; }
    /// True while a finger is on it.
    [[nodiscard]] bool held() const { return pointer_ >= 0; }

    /// The axis values for a finger `offset` canvas units from the centre.
    [[nodiscard]] glm::vec2 deflection(glm::vec2 offset) const;

private:
    void follow(const PointerEvent& e);
    void set(glm::vec2 v);

    float x_ = 0.0f;
    float y_ = 0.0f;
    int pointer_ = -1;
};

} // namespace dig
