#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

class RectTransform;

/// On-screen virtual joystick: a finger pressed on it and slid away from its centre sets two named axes
/// to the offset divided by `radius` (each -1..1, right and up positive, held inside the unit circle,
/// offsets under `deadZone` read as 0). Lifting the finger sets both to 0. The knob (`handle`) follows the
/// finger inside the radius. Its look is the Image and SpriteAnimator of its own object.
class Joystick : public Component, public PointerReceiver {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 100.0f;  ///< canvas units from the centre to full deflection
    float deadZone = 0.1f;  ///< fraction of the radius that reads as 0
    Ref<RectTransform> handle;

    [[nodiscard]] bool receivesDrags() const override { return true; }
    void switchedOff() override;
    void pointerPressed(const PointerEvent& e) override;
    void dragStarted(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void pointerReleased(const PointerEvent& e) override;

    /// Current deflection, each axis -1..1.
    [[nodiscard]] float horizontal() const { return x_; }
    [[nodiscard]] float vertical() const { return y_; }

private:
    void follow(const PointerEvent& e);
    void set(float x, float y);

    float x_ = 0.0f;
    float y_ = 0.0f;
    int pointer_ = -1;
};

} // namespace dig
