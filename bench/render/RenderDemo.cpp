// Renders the level scene once and writes it to a PNG: render_demo [out.png] [WxH]

#include <cstdio>
#include <string>

#include "bench/render/LevelScene.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "render_demo.png";
    int width = 540, height = 960;
    // sscanf returns the number of fields converted, so "540" alone gives 1 and is refused with
    // exit code 2. Later failures return 1.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        sh::Log::Error("render_demo: size must look like 540x960, not ", argv[2]);
        return 2;
    }
    sh::WindowConfig config;
    config.width = width;
    config.height = height;
    // Both casts matter: 540 / 960 in integers would be 0 instead of 0.5625.
    config.designAspect = float(width) / float(height);
    config.hidden = true;
    // The GL renderer needs the window's context, so the window comes first. As locals are
    // destroyed in reverse order, it also outlives the renderer.
    auto window = sh::SdlWindow::Create(config);
    if (!window) return 1;
    auto renderer = sh::CreateGlRenderer();
    if (!renderer) return 1;
    sh::renderbench::LevelScene scene;
    sh::renderbench::LevelSceneOptions options;
    options.itemCount = 56;
    options.panels = 1;
    if (!scene.Build(*renderer, options)) return 1;
    renderer->BeginFrame(width, height);
    scene.Submit(*renderer, width, height);
    renderer->EndFrame();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // The short circuit skips the file when reading back fails; w and h are the size ReadPixels
    // reported.
    if (!renderer->ReadPixels(pixels, w, h) || !sh::WritePng(out, w, h, pixels)) return 1;
    const sh::FrameStats& s = renderer->Stats();
    sh::Log::Info("render_demo: wrote ", out, " (", w, "x", h, "), ", s.drawCalls, " draws, ", s.triangles,
                  " triangles");
    return 0;
}
