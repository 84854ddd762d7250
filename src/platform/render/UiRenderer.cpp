/*
 * Turns the painted interface into one blended, indexed draw call. The constructor builds the
 * program and the textures and records the vertex layout in a vertex array; draw() then has the
 * painter fill batch_, uploads it when it differs from uploaded_, and issues the call. The GL
 * objects belong to the context behind gl_, so that context must be current during construction,
 * drawing and destruction.
 */
#include "platform/render/UiRenderer.h"

#include <cstddef>

#include "platform/data/AssetFile.h"
#include "platform/input/SdlInput.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"
#include "platform/render/UiPainter.h"

namespace dig {

namespace {
// Each unit number is used twice in draw(), for the sampler uniform and for the texture bind, and
// the two must agree.
constexpr int kImageUnit = 0;
constexpr int kGlyphUnit = 2;
// While a buffer is bound to GL_ARRAY_BUFFER, GL reads the pointer argument of VertexAttribPointer
// as a byte offset into it, hence the cast.
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }
} // namespace

UiRenderer::UiRenderer(const GlApi& gl) : gl_(gl) {
    program_ = std::make_unique<ShaderProgram>(gl_, "interface", shaders::uiVertex, shaders::uiFragment);
    if (!program_->error().empty()) error_ = program_->error();
    const auto fonts = FontAtlas::findFontFolder();
    // Painted at build time; painting here (a good part of the first frame) only when that file is unusable.
    std::string sheetError;
    sprites_ = SpriteSheet::load(fonts / SpriteSheet::kBakedFile, sheetError);
    // sprites_ must not stay null: it is dereferenced for the atlas texture and again for the
    // painter.
    if (!sprites_) sprites_ = std::make_unique<SpriteSheet>();
    spriteTexture_ = std::make_unique<Texture>(gl_, sprites_->atlas(), false, true);
    std::string fontError;
    // Only a regular file inside the fonts folder, wherever links lead; a pipe is never opened.
    if (const AssetFile baked = resolveAssetFile(fonts, FontAtlas::kBakedFile))
        font_ = FontAtlas::load(baked.path, fontError);
    else
        fontError = "cannot read the font atlas " + (fonts / FontAtlas::kBakedFile).string() + ": expected " +
                    std::string(expectedInstead(baked.fault));
    if (font_) {
        glyphTexture_ = std::make_unique<Texture>(gl_, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, Texture::Format::Red);
        glyphTexture_->update(0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, font_->pixels().data());
    } else if (error_.empty()) {
        // A program error recorded earlier wins; the font's error is kept only when there is none.
        error_ = fontError;
    }
    // The painter keeps a reference to the sheet, and the font pointer may be null. Both owners
    // are declared before painter_, so they are destroyed after it.
    painter_ = std::make_unique<UiPainter>(*sprites_, font_.get());

    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the element buffer binding, so it has to
    // be bound before both are set up; draw() then needs only to bind vao_.
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    gl_.EnableVertexAttribArray(2);
    // Colour bytes are normalised: 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
    gl_.EnableVertexAttribArray(4);
    gl_.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, style)));
    gl_.EnableVertexAttribArray(5);
    gl_.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
    gl_.EnableVertexAttribArray(6);
    gl_.VertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, rectUv)));
    gl_.BindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteBuffers(1, &ibo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void UiRenderer::draw(Runtime& runtime, glm::ivec2 size, RenderStats& stats) {
    const LayoutFit fit = LayoutFit::of(size);
    batch_.clear();
    // Dividing by the scale turns pixels into canvas units: at scale 2 one pixel is 0.5 units, and
    // an offset of 100 pixels gives bars of 50 units.
    painter_->paint(runtime, 1.0f / fit.scale, batch_, fit.offset / fit.scale);
    if (batch_.quadCount() == 0 || !program_->ok()) return;

    gl_.BindVertexArray(vao_);
    // A still menu paints the same quads frame after frame: the buffers keep them.
    if (!hasUpload_ || !batch_.sameAs(uploaded_)) {
        const size_t vbytes = batch_.vertices().size() * sizeof(UiVertex);
        const size_t ibytes = batch_.indices().size() * sizeof(std::uint32_t);
        // The GL_ARRAY_BUFFER binding is not part of the vertex array's state, so it is made again
        // here; the element buffer came back with vao_.
        gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Growing to twice the need spares later growth: 3000 bytes against a capacity of 2000
        // gives 6000.
        if (vbytes > vboCapacity_) vboCapacity_ = vbytes * 2;
        // Passing null gives the buffer new storage, so the driver need not wait for earlier draws
        // still reading the old contents.
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
        gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), batch_.vertices().data());
        if (ibytes > iboCapacity_) iboCapacity_ = ibytes * 2;
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
        gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), batch_.indices().data());
        uploaded_ = batch_;
        hasUpload_ = true;
        ++stats.uiUploads;
    }

    gl_.Viewport(0, 0, size.x, size.y);
    // Quads cover one another purely in batch order, so depth must neither reject them nor be
    // written by them.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so that an opaque target stays opaque: 0.5 over 1.0
    // gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    // The visible area in reference pixels: the layout plus the bars beside or above it.
    program_->set("uScreen", glm::vec2(size) / fit.scale);
    // The visible area starts before the layout's origin, hence the minus: an offset of 100 pixels
    // at scale 2 gives -50.
    program_->set("uOffset", -fit.offset / fit.scale);
    program_->set("uPixel", 1.0f / fit.scale);
    program_->set("uImage", kImageUnit);
    program_->set("uGlyphs", kGlyphUnit);
    spriteTexture_->bind(kImageUnit);
    if (glyphTexture_) glyphTexture_->bind(kGlyphUnit);
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.indices().size()), GL_UNSIGNED_INT, nullptr);
    gl_.BindVertexArray(0);
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing. Blending, depth test and culling stay as set above; a pass that needs them
    // otherwise must set them itself.
    gl_.DepthMask(GL_TRUE);
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
}

} // namespace dig
