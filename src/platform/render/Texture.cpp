/*
 * Owns one GL texture name from construction to destruction. One constructor uploads finished
 * pixels, with a mip chain if asked, and the other reserves blank storage for update() to fill in
 * pieces. Calls go through the GlApi reference, which must outlive the texture, and they need the
 * GL context to be current. The constructors and update() leave the texture bound on whichever
 * unit is active.
 */
#include "platform/render/Texture.h"

#include "platform/render/MipChain.h"

namespace dig {

Texture::Texture(const GlApi& gl, const Pixels& p, bool repeat, bool mipmaps)
    : gl_(gl), width_(p.width), height_(p.height) {
    gl_.GenTextures(1, &id_);
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmaps, so a texture without them has to be set to
    // GL_LINEAR or it counts as incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (!mipmaps || p.width <= 0 || p.height <= 0) return;
    Pixels level = halved(p);
    // The chain must reach 1×1 for the mipmapped filter to work; a 256×256 base needs levels 1 to
    // 8.
    for (GLint i = 1;; ++i) {
        gl_.TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       level.rgba.data());
        if (level.width == 1 && level.height == 1) break;
        level = halved(level);
    }
}

Texture::Texture(const GlApi& gl, int width, int height, Format format)
    : gl_(gl), width_(width), height_(height), format_(format) {
    gl_.GenTextures(1, &id_);
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A null pointer only reserves storage; the contents are undefined until update() writes them.
    if (format == Format::Red)
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    else
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

Texture::~Texture() { gl_.DeleteTextures(1, &id_); }

void Texture::update(int x, int y, int width, int height, const void* data) {
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. Under GL's default alignment of 4, a Red region 5 pixels wide would
    // be read with 8 bytes per row and come out skewed.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format_ == Format::Red ? GL_RED : GL_RGBA,
                      GL_UNSIGNED_BYTE, data);
}

void Texture::bind(int unit) const {
    // The chosen unit stays active afterwards, so later binds land on it.
    gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl_.BindTexture(GL_TEXTURE_2D, id_);
}

} // namespace dig
