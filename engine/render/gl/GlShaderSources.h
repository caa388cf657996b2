#pragma once
// GLSL sources, written once for both `#version 330 core` and `#version 300 es`; the
// program loader puts the right prefix in front.

#include <string>

namespace sh::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kShadowMaskVertex;
extern const char* const kShadowMaskFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kHoleWallVertex;
extern const char* const kHoleWallFragment;
extern const char* const kRingVertex;
extern const char* const kRingFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

// Feature bits of the lit and shadow programs; each set of bits is its own compiled
// variant (see VariantDefines).
constexpr int kFlagTextured = 1;
constexpr int kFlagLit = 2;
constexpr int kFlagGradient = 4;
constexpr int kFlagDissolve = 8;
constexpr int kFlagCutByHole = 16;
constexpr int kFlagShadows = 32;  // receives shadows, and the pass has them
constexpr int kFlagHoleOn = 64;
constexpr int kFlagFogOn = 128;
constexpr int kFlagOpaque = 256;
constexpr int kFlagVertexShadows = 512;  // receives shadows at its vertices (in place of kFlagShadows)
constexpr int kFlagShadowMask = 1024;    // reads its shadows from the pass's mask (in place of kFlagShadows)

// "#define SH_..." lines for the bits in `flags`.
std::string VariantDefines(int flags);

}  // namespace sh::gl
