/*
 * Holds the vertex and fragment sources as string constants, to be compiled in pairs at run time.
 * Attribute locations are fixed numbers that the vertex arrays must match, while uniforms are
 * found by name, so renaming one here means changing its lookup too. The mesh pair uses iExtra in
 * two ways: as emission on lit surfaces and, in x, as the width of an outline shell. That width
 * counts pixels on a viewport 960 high, so 3 becomes 6 at a height of 1920; multiplying by clip.w
 * cancels the perspective divide and keeps the width equal at any depth.
 */
#pragma once

// GLSL ES 3.00 sources of the renderer's programs.

namespace pa::shaders {

/// Instanced meshes: lit surfaces, outline shells pushed out in screen space, flat colours.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aHull;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iExtra;
uniform mat4 uViewProjection;
uniform int uMode;        // 0 lit surface, 1 outline shell, 2 flat colour
uniform vec2 uViewport;   // pixels
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vWorld;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    mat3 normalMatrix = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUv = aUv;
    vColor = iColor;
    vEmission = iExtra.rgb;
    vec4 clip = uViewProjection * world;
    if (uMode == 1) {
        // Push the vertex outwards by a number of pixels along its shell normal as seen on screen.
        vec3 hull = normalize(normalMatrix * aHull);
        vec4 ahead = uViewProjection * vec4(world.xyz + hull * 0.01, 1.0);
        vec2 onScreen = (ahead.xy / ahead.w - clip.xy / clip.w) * uViewport;
        if (dot(onScreen, onScreen) > 1e-12) {
            float pixels = iExtra.x * uViewport.y / 960.0;
            clip.xy += normalize(onScreen) * pixels * 2.0 / uViewport * clip.w;
        }
    }
    gl_Position = clip;
}
)";

// The highp int line matters: uMode is also declared in the vertex stage, where int defaults to
// highp, and a shared uniform must have the same precision in both or the program does not link.
// Outline and flat modes return the plain colour, without texture, light or fog. When lit, a
// surface facing the light gets diffuse 1.0, one edge-on 0.2, and from a facing of -0.25 on none.
// Emission is added after the light but still fades into fog: start 10, end 30 and distance 20 mix
// half and half. The 1e-3 floor avoids dividing by zero when start equals end.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vWorld;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec3 uLightDirection; // where the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
out vec4 fragColor;
void main() {
    if (uMode != 0) {
        fragColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Wrapped diffuse: the side away from the light stays readable on a small screen.
    float facing = dot(n, -uLightDirection);
    float diffuse = clamp(facing * 0.8 + 0.2, 0.0, 1.0);
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + vEmission;
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uEye);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

/// Instanced soft round spots: particles facing the camera, blob shadows lying on the ground.
inline constexpr const char* kSpotVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre; // xyz and size
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentre.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The distance r is 0 at the centre and 1 on the circle where the spot ends; corners beyond it
// come out transparent. A shadow fades all the way from the middle, with strength 1 at r = 0,
// about 0.65 at 0.5 and 0 at 1, whereas a particle stays full up to 0.55 and then falls smoothly
// to 0. The max keeps the base of pow from going negative outside the circle, where its result
// would be undefined.
inline constexpr const char* kSpotFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform int uShadow;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = uShadow == 1 ? pow(max(1.0 - r * r, 0.0), 1.5) : 1.0 - smoothstep(0.55, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

/// Coloured, textured triangles: line bands, label glyphs, decal stamps, the interface.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The texture is sampled for each fragment, so a plain coloured quad needs a white texel to keep
// its colour. In alpha-only mode the red channel moves to alpha and the colour becomes white, so
// the vertex colour alone tints the glyph: red 0.5 under a vertex alpha of 0.8 gives alpha 0.4.
inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly; // 1: the texture's red channel is coverage (font atlas)
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

} // namespace pa::shaders

namespace pa::shaders {

/// Interface quads in screen pixels: plain and pictured rectangles, procedural shapes drawn by
/// distance (antialiased at any size), glyphs, with a fill that reveals part of the rectangle.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition; // screen pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;    // pixels from the rectangle's centre
layout(location = 4) in vec4 aShape;    // half width, half height, shape, corner radius
layout(location = 5) in vec2 aFill;     // method, amount
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec2 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape functions return a signed distance, negative inside; star, heart and tick are measured
// in unit space and scaled back to pixels. Coverage is then 1 from half a pixel inside, 0.5 on the
// edge and 0 half a pixel outside. Shape 0 skips this, and so does a glyph, marked by -1, which
// int(-0.5) truncates to 0. The fill discards first: method 1 with amount 0.3 on a rectangle 100
// wide keeps the left 30 pixels. Method 3 passes x before y to atan, so angles start at the top
// and grow clockwise; 0.25 keeps the upper right quarter.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec2 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;

const float PI = 3.14159265;

float dot2(vec2 v) { return dot(v, v); }

float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) *
           sign(p.x - p.y);
}

float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}

void main() {
    vec2 half_ = vShape.xy;
    int shape = int(vShape.z + 0.5);
    // Fill: reveal from the left, from the bottom, or clockwise from the top.
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method == 1 && vLocal.x + half_.x > amount * 2.0 * half_.x) discard;
    if (method == 2 && vLocal.y + half_.y > amount * 2.0 * half_.y) discard;
    if (method == 3) {
        float a = atan(vLocal.x, vLocal.y);
        if (a < 0.0) a += 2.0 * PI;
        if (a > amount * 2.0 * PI) discard;
    }
    vec4 t = texture(uTexture, vUv);
    if (vShape.z < -0.5) t = vec4(1.0, 1.0, 1.0, t.r); // a glyph: coverage in the red channel
    float d = -1.0; // distance outside the shape in pixels
    float m = min(half_.x, half_.y);
    if (shape == 1) d = Box(vLocal, half_, 0.0);
    else if (shape == 2) d = Box(vLocal, half_, min(vShape.w, m));
    else if (shape == 3) d = length(vLocal) - m;
    else if (shape == 4) d = Star(vLocal / m, 1.0, 0.45) * m;
    else if (shape == 5) {
        float s = min(2.0 * half_.x / 1.2, 2.0 * half_.y / 1.1) * 0.95;
        d = Heart((vLocal + vec2(0.0, 0.55 * s)) / s) * s;
    } else if (shape == 6) {
        vec2 q = vLocal / m;
        d = (min(Segment(q, vec2(-0.6, 0.05), vec2(-0.2, -0.4)),
                 Segment(q, vec2(-0.2, -0.4), vec2(0.6, 0.45))) - 0.16) * m;
    }
    float coverage = shape >= 1 ? clamp(0.5 - d, 0.0, 1.0) : 1.0;
    fragColor = vColor * t * vec4(1.0, 1.0, 1.0, coverage);
}
)";

} // namespace pa::shaders
