#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

class RectTransform;

/// A stick for crane parts, which move only at exactly full deflection: past `snapFrom` of its radius an
/// axis reads exactly -1 or +1 and the knob jumps to the rim, so a small hand that pushes only part of the
/// way still moves the crane; nearer the centre it reads 0. Only one axis counts at a time (the larger
/// push), so each push moves one part, the one the arrow beside it shows.
class CraneStick : public Component, public PointerReceiver {
public:
    std::string horizontalAxis; ///< right positive; "" for none
    std::string verticalAxis;   ///< up positive; "" for none
    float radius = 90.0f;       ///< canvas units from the centre to the rim
    float snapFrom = 0.35f;     ///< fraction of the radius from which an axis reads full travel
    Ref<RectTransform> handle;  ///< knob, drawn at the centre or snapped to the rim

    [[nodiscard]] bool receivesDrags() const override { return true; }
    void switchedOff() override;
    void pointerPressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void pointerReleased(const PointerEvent& e) override;

    /// The axis values (each -1, 0 or +1, at most one of them non-zero) for a finger `offset` canvas units
    /// from the centre.
    [[nodiscard]] glm::vec2 deflection(glm::vec2 offset) const;
    [[nodiscard]] glm::vec2 value() const { return value_; }
    [[nodiscard]] bool held() const { return pointer_ >= 0; }

private:
    void follow(const PointerEvent& e);
    void set(glm::vec2 v);

    glm::vec2 value_{0.0f};
    int pointer_ = -1;
};

} // namespace dig
