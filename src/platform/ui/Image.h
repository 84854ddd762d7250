#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// A picture on the user interface: a named sprite tinted by a colour, optionally only partly filled
/// (progress bars, loading rings).
class Image : public Component {
public:
    /// How a partial fill cuts the picture.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    glm::vec4 color{1.0f}; ///< RGBA, each 0..1; the alpha is color.a
    float fillAmount = 1.0f; ///< 0..1 of the picture shown
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true; ///< takes pointer hits

    /// Opacity 0..1 (clamped).
    void setAlpha(float a);
    [[nodiscard]] float alpha() const { return color.a; }
    /// Share of the picture shown, 0..1 (clamped).
    void setFillAmount(float amount);
    /// Tint, RGBA each 0..1.
    void setColor(glm::vec4 c) { color = c; }
};

} // namespace dig
