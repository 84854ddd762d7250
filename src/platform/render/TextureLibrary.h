#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/GlApi.h"
#include "platform/render/Texture.h"

namespace dig {

class Log;

/// Textures by the name a material gives: a built-in pattern or a PNG under the assets folder. Each is
/// made once; a name that gives nothing is logged once and then draws untextured.
class TextureLibrary {
public:
    TextureLibrary(const GlApi& gl, std::filesystem::path assetsDir, Log& log);
    ~TextureLibrary();

    /// The texture for `name`, or nullptr (plain colour).
    [[nodiscard]] const Texture* get(std::string_view name);
    /// Plain white 1×1, bound where a program samples but the surface has no texture.
    [[nodiscard]] const Texture& white() const { return *white_; }
    /// Soft round spot for particles.
    [[nodiscard]] const Texture& softSpot() const { return *softSpot_; }

private:
    std::unique_ptr<Texture> load(std::string_view name);

    const GlApi& gl_;
    std::filesystem::path assetsDir_;
    Log& log_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::unique_ptr<Texture> white_;
    std::unique_ptr<Texture> softSpot_;
};

/// Reads a PNG (or another format stb_image knows) into RGBA pixels; nullopt when it cannot.
[[nodiscard]] std::optional<Pixels> readImageFile(const std::filesystem::path& file);

} // namespace dig
