/*
 * Holds the GLSL text for the scene, its shadows, the sky, the hole and its ring, and the 2D
 * canvas, and turns feature flags into preprocessor lines. The lit and shadow texts each serve
 * many variants: GlBackend picks flags per material, VariantDefines turns them into SH_* lines,
 * and GlProgram::Build puts those after the version prefix, which is why no text here has a
 * #version. A varying must sit under the same #if condition in both stages. Attribute slots 4 to 8
 * must match the pointers set in GlBackend::BindInstances, and uniform names must match the
 * strings passed to Set.
 */
#include "engine/render/gl/GlShaderSources.h"

#include <string>

namespace sh::gl {

// Per-instance model matrix and tint; the normal matrix is the cofactor of the model's
// 3x3, right for non-uniform scale without an inverse per vertex.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
// Only what the variant's fragment stage reads is passed on: a CPU rasteriser sets up and
// interpolates every output of every triangle.
out vec4 vColor;
#if defined(SH_HOLE) || defined(SH_FOG)
out vec3 vWorld;
#endif
#ifdef SH_LIT
out vec3 vNormal;
#endif
#if defined(SH_TEXTURED) || defined(SH_GRADIENT)
out vec2 vUv;
#endif
#if defined(SH_LIT) && (defined(SH_SHADOWS) || defined(SH_SHADOW_MASK))
out vec4 vLight;
#endif
#if defined(SH_LIT) && defined(SH_VERTEX_SHADOWS)
// An item a few pixels across takes its shadow at its corners: one filtered compare a vertex.
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;     // strength, softness (texels), texel size, bias
uniform vec3 uLightDir;   // toward the light
out float vShadow;
#endif
#ifdef SH_DISSOLVE
out vec3 vLocal;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#ifdef SH_LIT
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 a = cross(c1, c2);
    mat3 cofactor = mat3(a, cross(c2, c0), cross(c0, c1));
    vNormal = cofactor * aNormal * (dot(c0, a) < 0.0 ? -1.0 : 1.0);
#endif
#if defined(SH_HOLE) || defined(SH_FOG)
    vWorld = world.xyz;
#endif
#if defined(SH_TEXTURED) || defined(SH_GRADIENT)
    vUv = aUv;
#endif
    vColor = aColor * iTint;
#if defined(SH_LIT) && (defined(SH_SHADOWS) || defined(SH_SHADOW_MASK))
    vLight = uLightViewProj * world;
#endif
#if defined(SH_LIT) && defined(SH_VERTEX_SHADOWS)
    vec4 light = uLightViewProj * world;
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    float ndotl = max(dot(normalize(vNormal), uLightDir), 0.0);
    vShadow = 1.0;
    if (p.z < 1.0 && p.x > 0.0 && p.y > 0.0 && p.x < 1.0 && p.y < 1.0)
        vShadow = textureLod(uShadowMap, vec3(p.xy, p.z - uShadow.w * (1.0 + 3.0 * (1.0 - ndotl))), 0.0);
#endif
#ifdef SH_DISSOLVE
    vLocal = aPosition;
#endif
    gl_Position = uViewProj * world;
}
)";

// Shared by the lit and shadow fragment texts, so a dissolving item and its shadow lose the same
// spots. Hash turns a lattice point into a repeatable value from 0 to 1, Noise blends the eight
// corners of a cell with a smooth weight, and DissolveNoise mixes a coarse layer (0.7) with a
// finer one (0.3). The clamp to 0.999 matters at the ends: a dissolve value of 1 discards every
// fragment, a value of 0 none. It must be defined above both texts, because strings in one source
// file are initialised in order of definition.
static const std::string kNoise = R"(
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float DissolveNoise(vec3 p, float scale) {
    return clamp(Noise(p * scale) * 0.7 + Noise(p * scale * 2.7 + 11.0) * 0.3, 0.0, 0.999);
}
)";

// Discards come first, then base colour, light, hole shade, glow and fog. With a dissolve value of
// 0.4, noise below 0.4 is cut and noise of 0.43 gives half the edge glow. Diffuse is 0.15 / 1.15 =
// 0.13 at a right angle to the light and reaches 0 a little beyond. Faces turned away skip the
// shadow compare and take a fixed 35% of the strength, so strength 1 leaves 0.65. Hole shade does
// not dim emissive or edge colour. Fog from 20 to 60 leaves a quarter of the colour at distance
// 50.
static const std::string kLitFragmentText = kNoise + R"(
in vec4 vColor;
#if defined(SH_HOLE) || defined(SH_FOG)
in vec3 vWorld;
#endif
#ifdef SH_LIT
in vec3 vNormal;
#endif
#if defined(SH_TEXTURED) || defined(SH_GRADIENT)
in vec2 vUv;
#endif
#if defined(SH_LIT) && (defined(SH_SHADOWS) || defined(SH_SHADOW_MASK))
in vec4 vLight;
#endif
#if defined(SH_LIT) && defined(SH_VERTEX_SHADOWS)
in float vShadow;
#endif
#ifdef SH_DISSOLVE
in vec3 vLocal;
#endif
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform vec4 uColorA;
uniform vec4 uColorB;
uniform vec3 uDissolve;   // value, scale, unused
uniform vec3 uEdgeColor;
uniform vec3 uLightDir;   // toward the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uShadow;     // strength, softness (texels), texel size, bias
uniform highp sampler2DShadow uShadowMap;
uniform sampler2D uShadowMask;
uniform vec3 uCameraPos;
uniform vec4 uFog;        // start, end
uniform vec3 uFogColor;
uniform vec4 uHole;       // centre xyz, radius
uniform float uHoleDepth;

#if defined(SH_LIT) && defined(SH_SHADOWS)
float ShadowLight(float ndotl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = uShadow.w * (1.0 + 3.0 * (1.0 - ndotl));
    // Four bilinear compares (each already filters 2x2 texels): a soft 4x4 footprint.
    float step = uShadow.y * uShadow.z * 0.5;
    float z = p.z - bias;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-step, -step), z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(step, -step), z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-step, step), z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(step, step), z));
    return sum * 0.25;
}
#elif defined(SH_LIT) && defined(SH_SHADOW_MASK)
// The mask's texel i holds the compare averaged over shadow texels i and i + 1 (see
// kShadowMaskFragment), so it is read half a texel back; its filtering does the rest.
float ShadowLight(float ndotl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    return texture(uShadowMask, p.xy - vec2(0.5 * uShadow.z)).r;
}
#endif

// Features are compiled in or out (SH_* defines) rather than branched on: a software
// rasteriser pays for both sides of a branch.
void main() {
    float edge = 0.0;
#ifdef SH_DISSOLVE
    float n = DissolveNoise(vLocal, uDissolve.y);
    if (n < uDissolve.x) discard;
    edge = 1.0 - smoothstep(0.0, 0.06, n - uDissolve.x);
#endif
    float holeShade = 1.0;
#ifdef SH_HOLE
    float d = distance(vWorld.xz, uHole.xz);
#ifdef SH_CUT
    if (d < uHole.w) discard;
    // A soft lip of shade round the opening.
    float lip = max(0.25, uHole.w * 0.35);
    holeShade = mix(0.62, 1.0, smoothstep(uHole.w, uHole.w + lip, d));
#else
    // Darker the deeper it has fallen.
    if (vWorld.y < uHole.y && d < uHole.w * 1.25) {
        float t = clamp((uHole.y - vWorld.y) / max(uHoleDepth, 0.01), 0.0, 1.0);
        holeShade = mix(1.0, 0.06, pow(t, 0.6));
    }
#endif
#endif
#ifdef SH_GRADIENT
    vec4 base = mix(uColorA, uColorB, clamp(vUv.y, 0.0, 1.0));
#else
    vec4 base = uColor;
#endif
    base *= vColor;
#ifdef SH_TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#ifdef SH_LIT
    vec3 nrm = normalize(vNormal);
    if (!gl_FrontFacing) nrm = -nrm;
    float ndotl = dot(nrm, uLightDir);
    // Wrapped diffuse keeps the dark sides soft and toy-like.
    float diffuse = clamp((ndotl + 0.15) / 1.15, 0.0, 1.0);
    float shadow = 1.0;
#if defined(SH_SHADOWS) || defined(SH_SHADOW_MASK)
    shadow = ndotl > 0.0 ? mix(1.0, ShadowLight(ndotl), uShadow.x) : 1.0 - uShadow.x * 0.35;
#elif defined(SH_VERTEX_SHADOWS)
    shadow = ndotl > 0.0 ? mix(1.0, vShadow, uShadow.x) : 1.0 - uShadow.x * 0.35;
#endif
    vec3 ambient = uAmbient * (0.9 + 0.1 * nrm.y);
    color = base.rgb * (ambient + uLightColor * diffuse * shadow);
#endif
    color = color * holeShade + uEmissive + uEdgeColor * edge;
#ifdef SH_FOG
    float dist = distance(vWorld, uCameraPos);
    float f = clamp((uFog.y - dist) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(uFogColor, color, f);
#endif
#ifdef SH_OPAQUE
    fragColor = vec4(color, 1.0);
#else
    fragColor = vec4(color, base.a);
#endif
}
)";
// The pointer stays valid because the string is static and is not changed after this. Both are
// filled at startup, so an initialiser in another source file must not read the pointer: the order
// between files is not fixed.
const char* const kLitFragment = kLitFragmentText.c_str();

// Depth only: what the hole cut and the dissolve need, nothing more.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
#if defined(SH_HOLE) && defined(SH_CUT)
out vec3 vWorld;
#endif
#ifdef SH_DISSOLVE
out vec3 vLocal;
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
#if defined(SH_HOLE) && defined(SH_CUT)
    vWorld = world.xyz;
#endif
#ifdef SH_DISSOLVE
    vLocal = aPosition;
#endif
    gl_Position = uViewProj * world;
}
)";

// Has no colour output; its whole effect is which fragments it discards, and depth is written for
// the rest. With neither feature defined the body is empty. The dissolve test uses the local
// position and the same noise as the lit shader, and the cut uses the same radius, so light passes
// through exactly where the surface is missing.
static const std::string kShadowFragmentText = kNoise + R"(
#if defined(SH_HOLE) && defined(SH_CUT)
in vec3 vWorld;
#endif
#ifdef SH_DISSOLVE
in vec3 vLocal;
#endif
uniform vec3 uDissolve;
uniform vec4 uHole;
void main() {
#ifdef SH_DISSOLVE
    if (DissolveNoise(vLocal, uDissolve.y) < uDissolve.x) discard;
#endif
#if defined(SH_HOLE) && defined(SH_CUT)
    if (distance(vWorld.xz, uHole.xz) < uHole.w) discard;
#endif
}
)";
// Depends on the string above in the same way as kLitFragment.
const char* const kShadowFragment = kShadowFragmentText.c_str();

// A flat receiver drawn in the light's view, one fragment per shadow texel: its shadow there,
// one filtered compare at the texel's corner (the mean of the 2x2 texels from this one up),
// which the receiver reads back filtered in place of four compares per pixel.
const char* const kShadowMaskVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;   // the light's
uniform vec4 uShadow;     // strength, softness (texels), texel size, bias
uniform vec3 uLightDir;   // toward the light
out vec3 vLight;
out float vBias;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 a = cross(c1, c2);
    vec3 nrm = normalize(mat3(a, cross(c2, c0), cross(c0, c1)) * aNormal * (dot(c0, a) < 0.0 ? -1.0 : 1.0));
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
    vLight = gl_Position.xyz / gl_Position.w * 0.5 + 0.5;
    vBias = uShadow.w * (1.0 + 3.0 * (1.0 - max(dot(nrm, uLightDir), 0.0)));
}
)";

// The half-texel shift puts the lookup on the corner shared by four shadow texels, where the
// bilinear compare weighs them equally. In a map 1024 wide, the fragment for texel 10 has its
// centre at 10.5 / 1024 and samples at 11 / 1024, the border of texels 10 and 11. ShadowLight in
// the lit shader takes the same half texel off again, so the two shifts must change together. Only
// red is read back.
const char* const kShadowMaskFragment = R"(
in vec3 vLight;
in float vBias;
layout(location = 0) out vec4 fragColor;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;
void main() {
    float lit = texture(uShadowMap, vec3(vLight.xy + vec2(0.5 * uShadow.z), vLight.z - vBias));
    fragColor = vec4(lit, lit, lit, 1.0);
}
)";

// One triangle covering the screen, made from the vertex id.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and uses the difference as the view direction.
// The camera position cancels out, and the parallel rays of an orthographic camera work too. The
// horizon colour sits at dir.y 0; the top colour is half mixed in at 0.4 and complete from 0.8,
// about 53 degrees up, while the bottom colour is complete only straight down.
const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.8, dir.y))
                          : mix(uHorizon, uBottom, smoothstep(0.0, 1.0, -dir.y));
    fragColor = vec4(c, 1.0);
}
)";

// The hole's wall and floor: a unit mesh (radius 1, from y 0 down to -1) placed by uniforms.
const char* const kHoleWallVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec4 uHole;   // centre xyz, radius
uniform float uHoleDepth;
out vec3 vWorld;
out vec3 vNormal;
out float vDepth;
void main() {
    vec3 world = uHole.xyz + vec3(aPosition.x * uHole.w, aPosition.y * uHoleDepth, aPosition.z * uHole.w);
    vWorld = world;
    vNormal = aNormal;
    vDepth = -aPosition.y;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vDepth runs from 0 at the rim to 1 at the floor. The colour blend is finished at 0.7, so the
// lowest 30% is plain uWallBottom. Light scales the rim between 0.8 and 1.2 and fades with depth
// to a flat 0.8. Fog is a runtime switch, since this program has no variants, but it uses the lit
// shader's formula so the wall matches the ground around it.
const char* const kHoleWallFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vDepth;
layout(location = 0) out vec4 fragColor;
uniform vec3 uWallTop;
uniform vec3 uWallBottom;
uniform vec3 uLightDir;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform int uFogOn;
void main() {
    float t = smoothstep(0.0, 0.7, vDepth);
    vec3 c = mix(uWallTop, uWallBottom, t);
    // The wall that faces the sun is a little lighter, so the opening reads as round.
    c *= 0.8 + 0.4 * max(dot(normalize(vNormal), uLightDir), 0.0) * (1.0 - t);
    if (uFogOn != 0) {
        float f = clamp((uFog.y - distance(vWorld, uCameraPos)) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    fragColor = vec4(c, 1.0);
}
)";

// The rim ring: an annulus mesh whose uv.x runs round it and uv.y outward.
const char* const kRingVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec4 uHole;      // centre xyz, radius
uniform float uRingWidth;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec2 dir = normalize(aPosition.xz);
    float r = uHole.w + aUv.y * uRingWidth;
    vec3 world = uHole.xyz + vec3(dir.x * r, 0.015, dir.y * r);
    vUv = aUv;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// uPattern chooses how the second colour is spread: 1 stripes, 2 dots, 3 a two-row checker, 4 a
// sine blend, 5 a zigzag, 6 a single band round the rim, 7 slanted stripes; another value leaves
// the first colour alone. Counts below 1 act as 1. The width w follows the pixel size, so stripe
// edges stay smooth at a distance. The ring fades out towards vUv.y 1, so the pattern is fitted to
// the first 0.8 of it. A uFill of 0.25 brightens the first quarter round the rim and leaves the
// rest dim at 0.8 of the opacity.
const char* const kRingFragment = R"(
in vec2 vUv;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
uniform vec4 uRingColor;
uniform vec4 uRingColor2;
uniform int uPattern;
uniform float uPatternCount;
uniform float uFill;
// Share of the second colour at u (0..1 round the rim) and v (0..1 across its visible band).
float PatternMix(float u, float v) {
    float n = max(uPatternCount, 1.0);
    float w = fwidth(u * n) + 0.001;
    if (uPattern == 1) return smoothstep(0.5 - w, 0.5 + w, fract(u * n));
    if (uPattern == 2) {
        vec2 c = vec2(fract(u * n) - 0.5, v - 0.5) * 2.0;
        return 1.0 - smoothstep(0.62, 0.7, length(c));
    }
    if (uPattern == 3) return abs(step(0.5, fract(u * n * 0.5)) - step(0.5, v));
    if (uPattern == 4) return 0.5 + 0.5 * sin(u * n * 6.2831853);
    if (uPattern == 5) {
        float edge = 0.5 + 0.35 * (abs(fract(u * n) * 2.0 - 1.0) * 2.0 - 1.0);
        return smoothstep(edge - 0.04, edge + 0.04, v);
    }
    if (uPattern == 6) return smoothstep(0.34, 0.38, v) * (1.0 - smoothstep(0.62, 0.66, v));
    if (uPattern == 7) return smoothstep(0.5 - w, 0.5 + w, fract(u * n + v * 0.8));
    return 0.0;
}
void main() {
    float filled = 1.0 - smoothstep(uFill - 0.004, uFill, vUv.x);
    if (uFill <= 0.0) filled = 0.0;
    float body = smoothstep(0.0, 0.2, vUv.y) * (1.0 - smoothstep(0.5, 1.0, vUv.y));
    vec3 skin = mix(uRingColor.rgb, uRingColor2.rgb, PatternMix(vUv.x, clamp(vUv.y / 0.8, 0.0, 1.0)));
    vec3 bright = min(skin * 1.25 + vec3(0.18), vec3(1.0));
    vec3 dim = skin * 0.7 + vec3(0.04);  // still reads as the skin colour on pale ground
    vec3 c = mix(dim, bright, filled);
    fragColor = vec4(c, body * mix(0.8, 1.0, filled) * uRingColor.a);
}
)";

// Takes positions in uScreen's units with the origin at the top left and y downwards, and flips y
// for GL. On an 800 by 600 screen, (400, 150) becomes (0, 0.5). Slots 2 and 3 hold colour and
// flags here, unlike the scene meshes' layout. The flags are integers, which GLSL requires to be
// passed flat.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uint aFlags;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out uint vFlags;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFlags = aFlags;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The order of the steps matters. Flag bit 2 first turns a texture whose red channel is coverage
// into white with that alpha, so the vertex colour alone tints it. Flag bit 1 greys the result
// after tinting, so the tint loses its hue too: pure red becomes 0.299 in all three channels, and
// alpha is kept. In a mask pass, fragments with alpha under 0.02 are dropped, so the nearly clear
// parts of an image add nothing to the mask.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in uint vFlags;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMaskPass;
void main() {
    vec4 t = texture(uTexture, vUv);
    if ((vFlags & 2u) != 0u) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = t * vColor;
    if ((vFlags & 1u) != 0u) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    if (uMaskPass != 0 && c.a < 0.02) discard;
    fragColor = c;
}
)";

// Writes one #define line per set bit, in table order whatever the order the flags were combined
// in: kFlagFogOn | kFlagLit gives SH_LIT, then SH_FOG. No flags give an empty string. A bit
// missing from the table is ignored without an error, so a new feature flag needs an entry here as
// well as in GlBackend::VariantFlags.
std::string VariantDefines(int flags) {
    static const std::pair<int, const char*> kNames[] = {
        {kFlagTextured, "SH_TEXTURED"}, {kFlagLit, "SH_LIT"},       {kFlagGradient, "SH_GRADIENT"},
        {kFlagDissolve, "SH_DISSOLVE"}, {kFlagCutByHole, "SH_CUT"}, {kFlagShadows, "SH_SHADOWS"},
        {kFlagHoleOn, "SH_HOLE"},       {kFlagFogOn, "SH_FOG"},     {kFlagOpaque, "SH_OPAQUE"},
        {kFlagVertexShadows, "SH_VERTEX_SHADOWS"}, {kFlagShadowMask, "SH_SHADOW_MASK"},
    };
    std::string out;
    for (const auto& [bit, name] : kNames)
        if (flags & bit) out += std::string("#define ") + name + "\n";
    return out;
}

}  // namespace sh::gl
