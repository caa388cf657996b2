#include "app/Frontend.h"

#include <cstdio>
#include <functional>

#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/TextAtlasTexture.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/SceneRenderer.h"

namespace sh::app {

bool ShowStartupMessage(const std::string& title, const std::string& text) {
    return SdlWindow::ShowMessage(title, text);
}

std::unique_ptr<Frontend> Frontend::Create(int width, int height) {
    std::unique_ptr<Frontend> f(new Frontend());
    WindowConfig config;
    config.width = width;
    config.height = height;
    f->window_ = SdlWindow::Create(config);
    if (!f->window_) {
        std::fprintf(stderr, "sinkhole: no window could be opened (try --headless)\n");
        return nullptr;
    }
    GlRendererSettings settings;
    if (IsSoftwareGl()) {
        // On a CPU rasteriser multisampling doubles the cost of a full level's frame, and every
        // shadow texel is filled and filtered by the CPU; with the shadows fitted to the ground
        // on screen, 512 texels keep the texel size the game had at 1024. Shaded pixels are most
        // of the frame's cost there, so the 3D scene gets at most 360,000 of them (three
        // quarters of each side of a 540x1170 phone frame), scaled up under the interface.
        settings.msaaSamples = 0;
        settings.shadowMapSize = 512;
        settings.scenePixelBudget = 360000;
    }
    f->renderer_ = CreateGlRenderer(settings);
    if (!f->renderer_) {
        std::fprintf(stderr, "sinkhole: no usable OpenGL context (try --headless)\n");
        return nullptr;
    }
    f->text_ = std::make_unique<TextSystem>(FontChain::System());
    f->scene_ = std::make_unique<SceneRenderer>(*f->renderer_);
    f->scene_->SetTextSystem(f->text_.get());
    f->atlas_ = std::make_unique<TextAtlasTexture>(*f->renderer_, *f->text_);
    UiSystem::SetTextSystem(f->text_.get());
    return f;
}

Frontend::~Frontend() {
    atlas_.reset();
    scene_.reset();
    UiSystem::SetTextSystem(nullptr);
}

void Frontend::PollEvents(const std::function<void(const PlatformEvent&)>& handle) {
    for (PlatformEvent e; window_->PollEvent(e);) handle(e);
}

int Frontend::GameWidth() const { return window_->GameArea().width; }
int Frontend::GameHeight() const { return window_->GameArea().height; }

void Frontend::Draw(World& world) {
    Render(world);
    Show();
}

void Frontend::Render(World& world) {
    PixelRect area = window_->GameArea();
    const ScreenRect target{float(area.x), float(area.y), float(area.width), float(area.height)};
    renderer_->SetWindowOutput(window_->DrawableWidth(), window_->DrawableHeight(), target);
    renderer_->BeginFrame(area.width, area.height);
    scene_->Submit(world);
    // Texts lay out while the canvases draw; their new glyphs are uploaded before the
    // frame is rendered.
    if (!atlas_->texture().Valid()) atlas_->Upload();
    UiSystem::Draw(world, renderer_->Canvas(), text_.get());
    atlas_->Upload();
    renderer_->EndFrame();
    renderer_->Present(window_->DrawableWidth(), window_->DrawableHeight(), target);
}

void Frontend::Show() {
    window_->SwapBuffers();
}

bool Frontend::Screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->ReadPixels(rgba, w, h)) return false;
    return WritePng(path, w, h, rgba);
}

}  // namespace sh::app
