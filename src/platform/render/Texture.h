#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/TexturePatterns.h"

namespace dig {

/// A 2D texture on the GPU.
class Texture {
public:
    enum class Format { Rgba, Red };
    /// Uploads RGBA pixels; `repeat` tiles it, `mipmaps` smooths it at a distance.
    Texture(const GlApi& gl, const Pixels& pixels, bool repeat, bool mipmaps);
    /// An empty texture of one channel (glyph atlases), filled with update().
    Texture(const GlApi& gl, int width, int height, Format format);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Replaces a region; `data` holds one byte per pixel for Red, four for Rgba.
    void update(int x, int y, int width, int height, const void* data);
    /// Binds it to a texture unit (0, 1, ...).
    void bind(int unit) const;
    /// The GL name.
    [[nodiscard]] GLuint id() const { return id_; }
    /// Pixels across.
    [[nodiscard]] int width() const { return width_; }
    /// Pixels down.
    [[nodiscard]] int height() const { return height_; }

private:
    const GlApi& gl_;
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Rgba;
};

} // namespace dig
