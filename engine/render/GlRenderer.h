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
    // At most this many pixels for the 3D scene (0: no limit). A larger frame draws its
    // cameras into a smaller target of the same shape (see ScenePixels), scaled up with
    // linear filtering under the canvas, which always draws at the frame's size. A scaled
    // scene is not multisampled.
    int scenePixelBudget = 0;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The 3D scene's size for a width x height frame within `pixelBudget` pixels (0: no limit):
// the frame's shape scaled by sqrt(budget / (width * height)) when it has more pixels than
// that, each side rounded to the nearest pixel and at least one.
PixelSize ScenePixels(int width, int height, int pixelBudget);

// True when the current context is drawn by the CPU (llvmpipe, softpipe, SwiftShader), where
// every multisample and shadow texel costs in full.
bool IsSoftwareGl();

// Null (with a logged error) when no suitable context is current or the shaders fail.
std::unique_ptr<Renderer> CreateGlRenderer(const GlRendererSettings& settings = {});

}  // namespace sh
