#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace dig {

/// A 2D zone on a user-interface element: its RectTransform's rectangle, or a rectangle of `size` canvas
/// units centred on it. When two zones start or stop overlapping and at least one is a trigger, every
/// component on both objects hears zoneEntered / zoneExited with the other object.
class Zone2D : public Component {
public:
    bool isTrigger = false;
    glm::vec2 size{0.0f}; ///< canvas units; zero uses the element's own rectangle

    void switchedOn() override;
    void switchedOff() override;

    /// Where the zone is now, in canvas units (an empty rectangle for an object without a RectTransform).
    [[nodiscard]] UiRect rect() const;
};

} // namespace dig
