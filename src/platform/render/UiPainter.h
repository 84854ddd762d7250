#pragma once
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/fwd.h"
#include "platform/render/UiBatch.h"

namespace dig {

class FontAtlas;
class SpriteSheet;
struct UiRect;

/// Turns the interface model into quads, canvas by canvas (low sort order first) and element by element
/// in hierarchy order: images (sprite, colour, fill), texts, and the looks of controls: a held button or
/// hold button is drawn pressed (smaller, darker, its face sunk), one that takes no input is drawn faded.
class UiPainter {
public:
    /// Size of a press: the element and everything on it shrink to this.
    static constexpr float kPressedScale = 0.94f;

    UiPainter(const SpriteSheet& sprites, const FontAtlas* font);

    /// Paints every active canvas of the runtime; `unitsPerPixel` is canvas units per screen pixel. `bars`
    /// is how far the window reaches beyond the layout on each side (canvas units, x left and right, y top
    /// and bottom): a plain picture that spans the layout's whole width or height (a backdrop, a fade, a
    /// road) is drawn on across them, so a screen of another shape shows no unpainted edges.
    void paint(Runtime& runtime, float unitsPerPixel, UiBatch& out, glm::vec2 bars = glm::vec2(0.0f));

private:
    struct Look {
        float alpha = 1.0f;
        glm::vec2 pivot{0.0f};  // presses scale everything under a held control about its centre
        float scale = 1.0f;
    };
    void paintObject(const GameObject& o, Look look, UiBatch& out);
    void paintImage(const GameObject& o, const UiRect& r, const Look& look, bool pressed, bool faded, UiBatch& out);
    void paintText(const GameObject& o, const UiRect& r, const Look& look, UiBatch& out);
    void paintAdPlaceholders(Runtime& runtime, UiBatch& out);

    const SpriteSheet& sprites_;
    const FontAtlas* font_;
    float unitsPerPixel_ = 1.0f;
    glm::vec2 bars_{0.0f};
    Log* log_ = nullptr;
    std::set<std::string> reportedSprites_;
};

} // namespace dig
