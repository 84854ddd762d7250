/*
 * Creates textures on first request and keeps them under their name for the library's lifetime.
 * get() looks in the map and calls load() on a miss; load() tries a built-in pattern, then an
 * image file inside the assets folder. Returned pointers stay valid until the library is
 * destroyed, since entries are never removed.
 */
#include "platform/render/TextureLibrary.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/data/AssetFile.h"
#include "platform/data/QuotedText.h"

namespace dig {

TextureLibrary::TextureLibrary(const GlApi& gl, std::filesystem::path assetsDir, Log& log)
    : gl_(gl), assetsDir_(std::move(assetsDir)), log_(log) {
    Pixels w;
    w.width = w.height = 1;
    w.rgba = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(gl_, w, true, false);
    softSpot_ = std::make_unique<Texture>(gl_, makeSoftSpot(), false, true);
}

TextureLibrary::~TextureLibrary() = default;

const Texture* TextureLibrary::get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = textures_.find(name);
    // A failed load is stored as a null pointer too, so it is neither retried nor logged again.
    if (it == textures_.end()) it = textures_.emplace(std::string(name), load(name)).first;
    return it->second.get();
}

std::unique_ptr<Texture> TextureLibrary::load(std::string_view name) {
    // Patterns come first, so an image file with a pattern's exact name is never reached.
    if (auto p = makePattern(name)) return std::make_unique<Texture>(gl_, *p, true, true);
    // Scene data names regular files inside the assets folder only, wherever its links lead.
    const AssetFile found = resolveAssetFile(assetsDir_, name);
    if (!found) {
        log_.write("texture " + quoteText(name) + " must be " + std::string(expectedInstead(found.fault)));
        return nullptr;
    }
    if (auto p = readImageFile(found.path)) return std::make_unique<Texture>(gl_, *p, true, true);
    log_.write("texture " + std::string(name) + " is neither a built-in pattern nor a readable image");
    return nullptr;
}

std::optional<Pixels> readImageFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand the picture to RGBA; n only receives the file's own
    // channel count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Pixels p;
    p.width = w;
    p.height = h;
    // Copied out because stb_image's buffer must be released with stbi_image_free.
    p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return p;
}

} // namespace dig
