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
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iExtra;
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
    mat3 normalMatrix = transpose(inverse(mat3(model)));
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
