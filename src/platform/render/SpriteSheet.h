#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TexturePatterns.h"

namespace dig {

/// How a user-interface sprite is drawn. Shapes are drawn by their distance field, crisp at any size;
/// icons come from a painted atlas. Everything is white or grey so that the Image colour tints it.
struct SpriteInfo {
    enum class Kind {
        Plain,   ///< "" or "white": a plain rectangle (fades, backdrops)
        Rounded, ///< "rounded": rounded corners, a quarter of the short side up to 28 units
        Panel,   ///< "panel": big rounded panel with a darker rim
        Button,  ///< "button": rounded face on a darker lip that sinks when pressed
        Circle,  ///< "circle": a disc
        Ring,    ///< "ring": a circle outline
        Pill,    ///< "pill" or "bar": fully rounded ends (progress bars)
        Icon,    ///< a picture from the atlas
    };
    Kind kind = Kind::Plain;
    std::vector<glm::vec4> frames; ///< icons: atlas rectangles (u0, v0, u1, v1), one per strip picture
};

/// The game's interface pictures, painted in code at start-up (no image files):
/// shapes "", "white", "rounded", "panel", "button", "circle", "ring", "pill", "bar";
/// icons "play", "pause", "home", "replay", "next", "back", "arrowUp", "arrowDown", "arrowLeft",
/// "arrowRight", "rotateLeft", "rotateRight", "lock", "star", "starEmpty", "check", "cross", "gear",
/// "info", "exit", "shield", "trophy", "plus", "minus", "knob", "joystickBase", and the strips
/// "hand" (2 pictures: pointing, pressing), "grapple" (2: open, closed), "simple" (2: four-way arrows,
/// pulsing).
class SpriteSheet {
public:
    /// Side of one icon cell in atlas pixels.
    static constexpr int kCell = 128;

    SpriteSheet();
    /// The painted icons, RGBA.
    [[nodiscard]] const Pixels& atlas() const { return atlas_; }
    /// The sprite by name, or nullptr for an unknown name.
    [[nodiscard]] const SpriteInfo* find(std::string_view name) const;
    /// Every known name, for the scene checker and tests.
    [[nodiscard]] std::vector<std::string> names() const;

private:
    Pixels atlas_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

} // namespace dig
