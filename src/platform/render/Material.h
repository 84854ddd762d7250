#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace dig {

/// How a surface looks. Put one on the object that draws it, or on a shared "materials" object that
/// several renderers reference (a swap is then just pointing a renderer at another material).
class Material : public Component {
public:
    glm::vec4 color{1.0f};                ///< base colour, linear 0..1; alpha matters when transparent
    /// "" for none; a built-in pattern ("checker", "stripes", "tracks", "water", "sand", "grass",
    /// "bricks", "dots", "wood", "arrow") or a PNG path relative to the assets folder.
    std::string texture;
    glm::vec2 textureScale{1.0f};         ///< repeats of the texture across the surface
    glm::vec2 textureOffset{0.0f};        ///< main texture offset, in texture widths (scrolling)
    bool transparent = false;             ///< blended after the solid geometry (water, glass)
    bool unlit = false;                   ///< ignores the sun and shadows (markers, glowing signs)
    float shininess = 0.2f;               ///< 0 matte .. 1 glossy highlight
};

} // namespace dig
