#pragma once
// GLSL sources, written once for both `#version 330 core` and `#version 300 es`; the
// program loader puts the right prefix in front.

namespace sh::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kHoleWallVertex;
extern const char* const kHoleWallFragment;
extern const char* const kRingVertex;
extern const char* const kRingFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

// Material flag bits shared by the C++ side and kLitFragment.
constexpr int kFlagTextured = 1;
constexpr int kFlagLit = 2;
constexpr int kFlagGradient = 4;
constexpr int kFlagDissolve = 8;
constexpr int kFlagCutByHole = 16;
constexpr int kFlagReceiveShadows = 32;
constexpr int kFlagShadowsOn = 64;
constexpr int kFlagHoleOn = 128;
constexpr int kFlagFogOn = 256;
constexpr int kFlagOpaque = 512;

}  // namespace sh::gl
