// Frame cost of a level-sized scene: ground, 1,000 weapons of 13 meshes, the hole and ten
// panels' worth of interface quads at 540x960, drawn offscreen.

#include <benchmark/benchmark.h>

#include "bench/render/LevelScene.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

sh::renderbench::LevelSceneOptions LevelOptions() {
    sh::renderbench::LevelSceneOptions o;
    o.itemCount = 1000;
    o.groundSize = {24, 60};
    o.groundCenterZ = 24;
    o.panels = 10;
    return o;
}

void RunFrames(benchmark::State& state, sh::Renderer& renderer) {
    sh::renderbench::LevelScene scene;
    if (!scene.Build(renderer, LevelOptions())) {
        state.SkipWithError("scene did not build");
        return;
    }
    for (auto _ : state) {
        renderer.BeginFrame(kWidth, kHeight);
        scene.Submit(renderer, kWidth, kHeight);
        renderer.EndFrame();
        renderer.Finish();
    }
    const sh::FrameStats& s = renderer.Stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["items"] = s.items;
}

// GL on whatever the machine has (llvmpipe in CI); the argument is the MSAA sample count.
void BM_LevelFrameGl(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Warning);
    sh::WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    auto window = sh::SdlWindow::Create(config);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    sh::GlRendererSettings settings;
    settings.msaaSamples = int(state.range(0));
    auto renderer = sh::CreateGlRenderer(settings);
    if (!renderer) {
        state.SkipWithError("no GL renderer");
        return;
    }
    RunFrames(state, *renderer);
}
BENCHMARK(BM_LevelFrameGl)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same submission without GL: the per-frame cost the game pays headless.
void BM_LevelFrameNull(benchmark::State& state) {
    sh::NullRenderer renderer;
    RunFrames(state, renderer);
}
BENCHMARK(BM_LevelFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
