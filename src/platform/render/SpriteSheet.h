#pragma once
#include <filesystem>
#include <map>
#include <memory>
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

/// The game's interface pictures, painted in code (no image files): at build time by the sheet tool
/// (tools/make_sprite_sheet.cpp), which the game then only reads, or at start when that file is missing:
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

    /// Name of the baked sheet, beside the baked font.
    static constexpr const char* kBakedFile = "interface-sprites.sheet";

    /// Paints every picture of the catalogue.
    SpriteSheet();
    /// Reads a sheet written by save(); refuses one cut short, of another layout or painted from another
    /// catalogue (names or picture counts differ), so a stale file is never shown.
    [[nodiscard]] static std::unique_ptr<SpriteSheet> load(const std::filesystem::path& baked, std::string& error);
    /// Writes the sheet for load().
    [[nodiscard]] bool save(const std::filesystem::path& file, std::string& error) const;
    /// The painted icons, RGBA.
    [[nodiscard]] const Pixels& atlas() const { return atlas_; }
    /// The sprite by name, or nullptr for an unknown name.
    [[nodiscard]] const SpriteInfo* find(std::string_view name) const;
    /// Every known name, for the scene checker and tests.
    [[nodiscard]] std::vector<std::string> names() const;

private:
    struct Unpainted {};
    explicit SpriteSheet(Unpainted);
    void addShapes();

    Pixels atlas_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

} // namespace dig
