/*
 * Holds the GLSL sources for lit meshes, the shadow depth pass, the sky, particles and the UI.
 * They carry no version line, so a header has to be put in front, as ShaderProgram does. Within a
 * pair the out and in variables must agree in name and type. Attribute locations are fixed in the
 * text, so vertex buffers have to be laid out to match.
 */
#include "platform/render/Shaders.h"

namespace dig::shaders {

// An axis scaled by 2 has squared length 4: the normal's part is divided by 4, then doubled by the
// model matrix, which leaves the 1/2 an inverse-transpose gives. The 1e-8 floor avoids a division
// by zero for a flattened axis. The result is not unit length, so the fragment shader normalizes
// it.
const char* const litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// The same over a whole shape: not interpolated, which spares a software renderer's triangle setup.
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose for rotation times scale: divide by the squared scale of each axis.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProj * world;
}
)";

const char* const litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
uniform mat4 uLightViewProj;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform float uUseTexture;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, on
uniform vec3 uCameraPosition;
uniform vec4 uShadow;         // strength, texel size, softness in texels, on
out vec4 fragColor;

// The sun's view of this point is worked out per pixel: a software renderer shades corners on one thread
// but pixels on all of them.
float sunVisibility() {
    vec4 light = uLightViewProj * vec4(vWorld, 1.0);
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float step = uShadow.y * uShadow.z;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * step, p.z - 0.0008));
    return sum / 9.0;
}

void main() {
    vec4 base = vColor;
    if (uUseTexture > 0.5) base *= texture(uTexture, vUv);
    vec3 color;
    if (vParams.y > 0.5) {
        color = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float lambert = max(dot(n, uSunDirection), 0.0);
        float lit = 1.0;
        if (vParams.x > 0.5 && uShadow.w > 0.5 && lambert > 0.0) lit = mix(1.0 - uShadow.x, 1.0, sunVisibility());
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(uSunDirection + toEye);
        float gloss = vParams.z;
        float spec = gloss * pow(max(dot(n, halfway), 0.0), mix(6.0, 80.0, gloss)) * lambert;
        color = base.rgb * (ambient + uSunColor * lambert * lit) + uSunColor * spec * lit * 0.5;
    }
    if (uFog.z > 0.5) {
        float d = length(uCameraPosition - vWorld);
        color = mix(color, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(color, base.a);
}
)";

// Reads position and model matrix from the same locations as litVertex, so the same buffers can
// feed both and shadows line up with shapes.
const char* const depthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The colour carries no information; the depth comes from gl_Position alone.
const char* const depthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3). With z equal to w the
// depth is 1.0, the far plane, so against a depth buffer cleared to 1.0 the test has to accept
// equal values.
const char* const skyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the near to the far plane through this pixel. Halfway up, 0.5 to the
// power 0.6 gives about 0.66 of the top colour; below the horizon the blend is complete at a
// direction y of -0.25. uSunDirection must have unit length, or the high powers distort the disc.
const char* const skyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    // Below the horizon the haze of the fog shows, darkening only a little towards the ground colour.
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.6))
                           : mix(uHorizon, mix(uHorizon, uGround, 0.35), clamp(-up * 4.0, 0.0, 1.0));
    // A soft sun disc and glow.
    float s = max(dot(dir, uSunDirection), 0.0);
    color += uSunColor * (pow(s, 600.0) * 0.9 + pow(s, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Corners run from -0.5 to 0.5, so aCenterSize.w is the full edge length: size 2 puts the edges 1
// unit from the centre.
const char* const particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vUv = aCorner + 0.5;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Fog changes the colour but leaves alpha alone, so a distant particle stays as transparent as
// before.
const char* const particleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (uFog.z > 0.5) {
        float d = length(uCameraPosition - vWorld);
        c.rgb = mix(c.rgb, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
    }
    fragColor = c;
}
)";

// The y axis is flipped because GL counts upwards: on a 1920 by 1080 layout without offset, (960,
// 270) lands at (0, 0.5).
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPosition;   // reference pixels, origin top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;      // local position in the rect (px, from its centre), half size (px)
layout(location = 4) in vec4 aStyle;      // corner radius px, border px, mode, feather px
layout(location = 5) in vec4 aFill;       // method, amount, origin, clockwise
layout(location = 6) in vec2 aRectUv;     // 0..1 across the rect
uniform vec2 uScreen;                     // size of the layout in reference pixels
uniform vec2 uOffset;                     // where the layout starts, in reference pixels
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vStyle;
out vec4 vFill;
out vec2 vRectUv;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vStyle = aStyle;
    vFill = aFill;
    vRectUv = aRectUv;
    vec2 p = (aPosition - uOffset) / uScreen;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

// In mode 2 vStyle.x is the glyph threshold and vStyle.w its softness; otherwise they are corner
// radius and feather. For half size (50, 20) and radius 10, the point (45, 0) gives q = (5, -10)
// and a distance of -5, so 5 inside the edge. A border of 8 keeps it, one of 4 cuts it out as
// interior. In a radial fill a point at the right has t = 0.25: amount 0.5 shows it clockwise, but
// not counterclockwise, where t is 0.75.
const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vStyle;
in vec4 vFill;
in vec2 vRectUv;
uniform sampler2D uImage;   // RGBA sprites
uniform sampler2D uGlyphs;  // letter distance fields in red
uniform float uPixel;       // canvas units per screen pixel, for edge smoothing
out vec4 fragColor;

bool outsideFill() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method == 0 || amount >= 1.0) return false;
    if (amount <= 0.0) return true;
    if (method == 1) return (vFill.z > 0.5 ? 1.0 - vRectUv.x : vRectUv.x) > amount;
    if (method == 2) return (vFill.z > 0.5 ? 1.0 - vRectUv.y : vRectUv.y) > amount;
    // Radial: from the top, clockwise unless told otherwise; the origin turns the start by quarters.
    vec2 d = vRectUv - 0.5;
    float t = atan(d.x, d.y) / 6.28318530718;
    if (t < 0.0) t += 1.0;
    if (vFill.w < 0.5) t = 1.0 - t;
    t = fract(t - vFill.z * 0.25 + 1.0);
    return t > amount;
}

void main() {
    if (outsideFill()) discard;
    int mode = int(vStyle.z + 0.5);
    vec4 c = vColor;
    if (mode == 2) {
        float w = max(vStyle.w, 0.01);
        c.a *= smoothstep(vStyle.x - w, vStyle.x + w, texture(uGlyphs, vUv).r);
    } else {
        if (mode == 1) c *= texture(uImage, vUv);
        // Rounded rectangle by its distance field: crisp at any scale.
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(vStyle.x);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vStyle.x;
        float aa = uPixel + vStyle.w;
        float inside = 1.0 - smoothstep(-aa * 0.5, aa * 0.5, dist);
        if (vStyle.y > 0.0) inside *= smoothstep(-aa * 0.5, aa * 0.5, dist + vStyle.y);
        c.a *= inside;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

} // namespace dig::shaders
