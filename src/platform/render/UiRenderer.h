#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/fwd.h"
#include "platform/render/GlApi.h"
#include "platform/render/UiBatch.h"

namespace dig {

class FontAtlas;
class ShaderProgram;
class SpriteSheet;
class Texture;
class UiPainter;
struct RenderStats;

/// Draws the interface over the 3D picture: the reference layout scaled evenly to fit the target and
/// centred, all quads in one call (one sprite atlas, one glyph atlas).
class UiRenderer {
public:
    /// Compiles the program, reads the sprite sheet and the font; error() tells what failed.
    explicit UiRenderer(const GlApi& gl);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Empty when the program compiled and the font loaded, else why not (text is then left out).
    [[nodiscard]] const std::string& error() const { return error_; }
    /// Paints and draws the runtime's interface into the bound framebuffer of `size` pixels.
    void draw(Runtime& runtime, glm::ivec2 size, RenderStats& stats);
    /// The quads of the last draw (tests look at them).
    [[nodiscard]] const UiBatch& lastBatch() const { return batch_; }

private:
    const GlApi& gl_;
    std::string error_;
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<SpriteSheet> sprites_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<Texture> spriteTexture_, glyphTexture_;
    std::unique_ptr<UiPainter> painter_;
    UiBatch batch_;
    UiBatch uploaded_; // what the buffers hold
    bool hasUpload_ = false;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
};

} // namespace dig
