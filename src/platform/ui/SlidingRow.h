#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

/// A row of elements that a finger drags sideways (the level selection's row of level buttons). Dragging
/// moves the row's anchored position on x between minX and maxX; on release it settles on the nearest
/// multiple of `step` (when step is above 0), so one element comes to rest in the middle. slideLeft and
/// slideRight move it by one step, for arrow buttons.
class SlidingRow : public Component, public PointerReceiver {
public:
    float minX = -1000.0f; ///< canvas units
    float maxX = 0.0f;     ///< canvas units
    float step = 0.0f;     ///< canvas units between rest positions; 0 rests anywhere

    [[nodiscard]] bool receivesDrags() const override { return true; }
    void dragStarted(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void dragEnded(const PointerEvent& e) override;

    /// Shows the elements further right (the row moves left by one step).
    void slideLeft();
    /// Shows the elements further left (the row moves right by one step).
    void slideRight();
    /// Anchored x of the row, in canvas units.
    [[nodiscard]] float offset() const;

private:
    void moveTo(float x);
    void settle();
};

} // namespace dig
