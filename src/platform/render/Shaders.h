#pragma once
// GLSL sources of every program, in the common part of GLSL 3.30 core and GLSL ES 3.00.

namespace dig::shaders {

/// Attribute slots shared by the lit, shadow and merged-batch programs.
enum Attribute : unsigned {
    aPosition = 0,
    aNormal = 1,
    aUv = 2,
    aModel0 = 3, ///< four columns of the model matrix, 3..6
    aColor = 7,
    aUvTransform = 8, ///< texture scale xy, offset zw
    aParams = 9,      ///< receives shadows, unlit, shininess
};

extern const char* const litVertex;
extern const char* const litFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;
extern const char* const uiVertex;
extern const char* const uiFragment;

} // namespace dig::shaders
