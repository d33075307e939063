/*
 * Holds the GLSL text of the backend's programs as raw strings, each vertex stage handing its outs
 * to a fragment stage that declares the same names and types, so a varying has to change in both.
 * Mesh and effect stages read attributes by fixed location, while the sky and copy stages build
 * one triangle from gl_VertexID and need no vertex data. The lit and sky fragments also depend on
 * macros defined before they compile. FogFactor stands in both the lit and the effect fragment and
 * has to stay the same in both, or effects would fade at other distances than the meshes beside
 * them.
 */
#include "platform/render/gl/shaders.h"

namespace engine::gl::shaders {

// Object position is multiplied by the object's scale so that textures keep their size: a unit
// cube scaled by 4 passes -2 to 2 and shows more tiles, not larger ones. The object normal is
// divided by the scale, as normals need under uneven scaling, with 1e-4 guarding a flattened axis;
// the fragment stage renormalizes it before weighting the three projections. The shadow lookup
// starts uShadowNormalOffset off the surface along the unit world normal, which keeps a surface
// from shadowing itself, while gl_Position uses the unmoved point.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uObjectScale;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vObjPos;
out vec3 vObjNormal;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vObjPos = aPosition * uObjectScale;
    vObjNormal = aNormal / max(uObjectScale, vec3(1e-4));
    vColor = aColor;
    vShadowPos = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Built in variants: TEXTURED, GLASS and LIGHTS defined or not, SHADOWS 0 (none), 1 (hard) or
// 2 (soft). A software rasterizer pays for every branch it carries, taken or not.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vObjPos;
in vec3 vObjNormal;
in vec4 vColor;
in vec4 vShadowPos;
layout(location = 0) out vec4 fragColor;

uniform vec4 uBaseColor;
uniform sampler2D uDetail;
uniform float uTileSize;
uniform float uMacroSize;
uniform float uSpecular;
uniform float uShininess;
uniform float uAlphaScale;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uLightCount;
uniform vec4 uLightPos[4];
uniform vec4 uLightColor[4];
uniform vec3 uLightDir[4];

float FogFactor(float d) {
    if (uFogMode == 1) {
        if (uFogParams.y <= uFogParams.x) return d < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    }
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    if (uFogMode == 3) { float k = uFogParams.z * d; return exp(-k * k); }
    return 1.0;
}

float Shadow() {
#if SHADOWS == 0
    return 1.0;
#else
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
#if SHADOWS == 2
    // Four filtered taps under a texel apart: a soft edge for the price of four.
    float o = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
                texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0));
    lit *= 0.25;
#else
    float lit = texture(uShadowMap, p);
#endif
    bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
    return outside ? 1.0 : mix(1.0, lit, uShadowStrength);
#endif
}

void main() {
    vec4 base = uBaseColor * vColor;
    vec4 detail = vec4(1.0);
#ifdef TEXTURED
    {
        vec3 n = normalize(vObjNormal);
        vec3 w = n * n;
        w *= w;
        w /= (w.x + w.y + w.z);
        vec3 p = vObjPos / uTileSize;
        // Flat faces take one sample; only curved and slanted ones blend projections.
        detail = vec4(0.0);
        float used = 0.0;
        if (w.x > 0.02) { detail += texture(uDetail, p.zy) * w.x; used += w.x; }
        if (w.y > 0.02) { detail += texture(uDetail, p.xz) * w.y; used += w.y; }
        if (w.z > 0.02) { detail += texture(uDetail, p.xy) * w.z; used += w.z; }
        detail /= max(used, 1e-4);
        detail.rgb *= 1.2;
        if (uMacroSize > 0.0) {
            vec3 q = vWorldPos / uMacroSize;
            float m = texture(uDetail, q.xz + vec2(0.37, 0.61)).g * 1.2;
            detail.rgb *= mix(1.0, m, 0.6);
        }
    }
#endif
    vec3 albedo = base.rgb * detail.rgb;
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 toEye = uCameraPos - vWorldPos;
    vec3 V = normalize(toEye);
    vec3 L = -uSunDir;
    float ndl = max(dot(N, L), 0.0);
    float sh = Shadow();
    vec3 hemi = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5);
    vec3 H = normalize(L + V);
    float specular = ndl > 0.0 ? pow(max(dot(N, H), 0.0), uShininess) * uSpecular : 0.0;
    vec3 light = hemi + uSunColor * (ndl * sh);
    vec3 highlight = uSunColor * (specular * sh);
#ifdef LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i].xyz - vWorldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(uLightPos[i].w, 1e-4), 0.0, 1.0);
        fall *= fall;
        if (uLightColor[i].w > -1.5) fall *= smoothstep(uLightColor[i].w, uLightColor[i].w + 0.04, dot(-l, uLightDir[i]));
        light += uLightColor[i].rgb * max(dot(N, l), 0.0) * fall;
        highlight += uLightColor[i].rgb * pow(max(dot(N, normalize(l + V)), 0.0), uShininess) * uSpecular * fall;
    }
#endif
    vec3 color = albedo * light + highlight;
    float alpha = base.a * uAlphaScale * detail.a;
#ifdef GLASS
    float rim = pow(1.0 - abs(dot(N, V)), 3.0);
    vec3 r = reflect(-V, N);
    vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
    color = mix(color, sky, rim * 0.6) + highlight;
    alpha = clamp(alpha + rim * 0.45 + specular * sh, 0.0, 1.0);
#endif
    color = mix(uFogColor, color, FogFactor(length(toEye)));
    fragColor = vec4(color, alpha);
}
)";

// Reads the position alone, at the same location 0 as kLitVertex, so a mesh's vertex array serves
// both programs. There is no normal offset here: that belongs to the surface receiving the shadow,
// and the casters get their bias from the polygon offset set in ShadowPass::Draw.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty on purpose: the rasterizer writes depth by itself, and the shadow framebuffer has no
// colour to fill. The stage still has to exist because OpenGL ES links no program without one.
const char* const kDepthFragment = R"(
void main() {}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// viewport without the diagonal seam of two. With z equal to w the depth comes out as exactly 1,
// the usual cleared value, so the depth test has to accept equality; GL_LESS would reject the
// whole sky.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque meshes, it shades only the pixels they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the pixel's near-plane point to its far-plane point, both unprojected.
// Powers below 1 make the gradient leave the horizon quickly: y = 0.1 is already 28% of the way to
// uTop. Cloud coordinates divide by y + 0.08, so they stay finite at the horizon, where the cover
// fades to nothing anyway. With uClouds at 0.4, noise from 0.6 to 0.9 ramps the cover from none to
// full. uSunDir is the way the light travels, hence its negation for the disc and glow. CLOUDS has
// to be defined as a number, since the preprocessor compares it.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uClouds;
uniform vec2 uCloudOffset;
uniform float uFogAmount;
uniform vec3 uFogColor;

#if CLOUDS == 2
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float Fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        s += a * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return s;
}
#elif CLOUDS == 1
// The same four octaves baked into a tiling texture of uNoisePeriod noise cells a side.
uniform sampler2D uNoise;
uniform float uNoisePeriod;
float Fbm(vec2 p) { return texture(uNoise, p / uNoisePeriod).r; }
#endif

void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = dir.y;
    vec3 col = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uBottom, pow(-y, 0.35));
#if CLOUDS > 0
    if (y > 0.0 && uClouds > 0.0) {
        vec2 uv = dir.xz / (y + 0.08) * 0.9 + uCloudOffset;
        float n = Fbm(uv);
        float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.3, n) * smoothstep(0.0, 0.18, y);
        vec3 cloud = mix(uHorizon * 0.92, vec3(1.0), smoothstep(0.35, 0.85, n)) * (0.75 + 0.25 * uSunColor);
        col = mix(col, cloud, cover * 0.8);
    }
#endif
    float s = max(dot(dir, -uSunDir), 0.0);
    col += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 40.0) * 0.25 + pow(s, 6.0) * 0.08);
    col = mix(col, uFogColor, uFogAmount * exp(-abs(y) * 10.0));
    fragColor = vec4(col, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix; the quads and ribbons are already
// turned and placed on the CPU. The third component of aUv is no texture coordinate but the
// particle's shape number, passed through unchanged because a quad's four corners share it.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kEffectFragment = R"(
in vec3 vUv;
in vec4 vColor;
in vec3 vWorldPos;
layout(location = 0) out vec4 fragColor;
uniform int uMode;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;

float FogFactor(float d) {
    if (uFogMode == 1) {
        if (uFogParams.y <= uFogParams.x) return d < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    }
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    if (uFogMode == 3) { float k = uFogParams.z * d; return exp(-k * k); }
    return 1.0;
}

float Particle(vec2 uv, float shape) {
    vec2 q = uv * 2.0 - 1.0;
    float r = length(q);
    if (shape < 0.5) return (1.0 - smoothstep(0.1, 1.0, r)) * 0.75;
    if (shape < 1.5) return smoothstep(0.0, 0.12, 1.0 - uv.y - abs(q.x));
    if (shape < 2.5) return smoothstep(0.0, 0.2, 1.0 - abs(q.x) - abs(q.y) * abs(q.y) * 0.6);
    if (shape < 3.5) return smoothstep(0.0, 0.1, 0.85 - max(abs(q.x) * 0.9 + abs(q.y) * 0.5, abs(q.y)));
    if (shape < 4.5) return (1.0 - smoothstep(0.55, 1.0, length(q * vec2(1.0, 1.0)))) * (0.7 + 0.3 * step(abs(q.x), 0.08));
    return 1.0 - smoothstep(0.8, 1.0, r);
}

void main() {
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
    if (uMode == 0) {
        float across = 1.0 - abs(vUv.y * 2.0 - 1.0);
        c *= smoothstep(0.0, 0.7, across);
    } else if (uMode == 1) {
        c *= texture(uTex, vUv.xy);
    } else if (uMode == 2) {
        c *= texture(uTex, vUv.xy).r;
    } else {
        c *= Particle(vUv.xy, vUv.z);
    }
    float f = FogFactor(length(uCameraPos - vWorldPos));
    c.rgb = mix(uFogColor * c.a, c.rgb, f);
    fragColor = c;
}
)";

// Pixels map straight to clip space: on an 800 by 600 screen, (400, 300) lands at the centre (0,
// 0). Y is not flipped, so positions count upward from the bottom left corner. uScreenSize has to
// be non-zero.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unlike kEffectFragment, this does not multiply the colour by its alpha, so vColor has to arrive
// premultiplied. Mode 0 takes the texture's own colour; the other branch reads only the red
// channel as coverage and scales all four channels by it.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform int uMode;
uniform sampler2D uTex;
void main() {
    if (uMode == 0)
        fragColor = texture(uTex, vUv) * vColor;
    else
        fragColor = vColor * texture(uTex, vUv).r;
}
)";

// The corners get texture coordinates (0,0), (2,0) and (0,2); clipping cuts the triangle to the
// viewport, where they run from 0 to 1.
const char* const kCopyVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uRect is an origin and a size in texture coordinates: with (0.5, 0, 0.5, 1), the middle of the
// viewport samples x = 0.75. Both textures are read at that same point. The blur weights, 0.4 and
// four times 0.15, add up to 1, so brightness is kept. uAlpha at 1 shows only the new image and
// smaller values keep more of the history. The target must not be the texture bound as uHistory,
// as GL leaves reading and writing one image at once undefined.
const char* const kBlurBlendFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2D uHistory;
uniform vec4 uRect;
uniform vec2 uTexel;
uniform float uAlpha;
uniform int uBlur;
void main() {
    vec2 uv = uRect.xy + vUv * uRect.zw;
    vec3 c = texture(uTex, uv).rgb;
    if (uBlur != 0) {
        c = c * 0.4 + 0.15 * (texture(uTex, uv + vec2(uTexel.x, 0.0)).rgb + texture(uTex, uv - vec2(uTexel.x, 0.0)).rgb +
                              texture(uTex, uv + vec2(0.0, uTexel.y)).rgb + texture(uTex, uv - vec2(0.0, uTexel.y)).rgb);
    }
    fragColor = vec4(mix(texture(uHistory, uv).rgb, c, uAlpha), 1.0);
}
)";

}  // namespace engine::gl::shaders
