#pragma once
// The OpenGL renderer (GL 3.3 core or GLES 3.0). Create it with a GL context current on
// this thread, e.g. from SdlWindow; it draws into its own offscreen target, which
// Present() shows in the window and ReadPixels() copies out.

#include <memory>

#include "engine/render/Renderer.h"

namespace sh {

struct GlRendererSettings {
    int shadowMapSize = 2048;
    int msaaSamples = 4;  // 0 or 1 turns multisampling off
};

// True when the current context is drawn by the CPU (llvmpipe, softpipe, SwiftShader), where
// every multisample and shadow texel costs in full.
bool IsSoftwareGl();

// Null (with a logged error) when no suitable context is current or the shaders fail.
std::unique_ptr<Renderer> CreateGlRenderer(const GlRendererSettings& settings = {});

}  // namespace sh
