/*
 * Declares a table of OpenGL function pointers from a single macro list, so that the members and
 * the code that loads them cannot drift apart. The list is expanded here into null pointers and
 * again in load() into lookups by name. load() must succeed before any entry is called, and since
 * GL loaders may need a current context, that context should exist first. load() fills only the
 * listed pointers and does not touch the es flag, which is left to the code that owns the context.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded at run time through the window's loader, so the game
// needs no link-time GL library and the same table serves a desktop 3.3 core or a GLES 3.0 context.
#include <GL/glcorearb.h>

namespace dig {

// Each entry pairs a pointer type from the Khronos header with the function's name without its
// "gl" prefix. The name must be spelt exactly as in GL, because the lookup string is built from
// it: GetString becomes "glGetString". To add a function, add one line here; the member and its
// loading follow. Every line but the last must end in a backslash, and a line comment inside the
// list would swallow the entries after it. Every entry is required, so a function that one kind of
// context lacks can make load() fail there.
#define DIG_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                      \
    X(PFNGLGETERRORPROC, GetError)                                                                            \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                            \
    X(PFNGLSCISSORPROC, Scissor)                                                                              \
    X(PFNGLCLEARPROC, Clear)                                                                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                        \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                                                      \
    X(PFNGLENABLEPROC, Enable)                                                                                \
    X(PFNGLDISABLEPROC, Disable)                                                                              \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                          \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                          \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                          \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                          \
    X(PFNGLCULLFACEPROC, CullFace)                                                                            \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                          \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                                  \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                      \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                        \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                        \
    X(PFNGLFINISHPROC, Finish)                                                                                \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                      \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                            \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                    \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                  \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                    \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                      \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                          \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                          \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                          \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                          \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                          \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                        \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                        \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                              \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                        \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                      \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                      \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                            \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                                \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                                      \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                    \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                  \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                      \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                      \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                  \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                        \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                  \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                  \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                              \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                              \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                    \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                                      \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                            \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                      \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                            \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                      \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)

/// Table of GL entry points; every pointer is filled by load() or the table is unusable.
struct GlApi {
// Turns an entry into a member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear = nullptr,
// called as gl.Clear(mask) on a table named gl. Starting from null lets an unloaded entry be told
// from a loaded one; calling it is undefined behaviour. The helper macro is undefined again
// straight after use so that it does not leak into including files, while the list itself stays
// defined because load() expands it too.
#define DIG_GL_MEMBER(type, name) type name = nullptr;
    // Members appear in list order, which is also the order of loading. When load() fails, the
    // entries before the missing one are already set, the missing one is null and the later ones
    // keep what they held, so a partly filled table can look usable if only a few pointers are
    // checked. Go by the return value instead.
    DIG_GL_FUNCTIONS(DIG_GL_MEMBER)
#undef DIG_GL_MEMBER

    /// Fills every entry through `getProc` (e.g. SDL_GL_GetProcAddress); false names the first one missing.
    [[nodiscard]] bool load(void* (*getProc)(const char*), const char** missing = nullptr);
    /// True for an OpenGL ES context (shaders then start with "#version 300 es").
    bool es = false;
};

} // namespace dig
