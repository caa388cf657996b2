#pragma once
// Offscreen drawing of a world's interface for picture tests: a hidden window, a GL renderer and
// the system fonts, with the glyph atlas uploaded until a frame needs no new glyphs.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/TextAtlasTexture.h"
#include "engine/ui/UiSystem.h"

namespace sh::test {

class OffscreenUi {
public:
    OffscreenUi(int width, int height) : width_(width), height_(height) {}
    OffscreenUi(const OffscreenUi&) = delete;
    OffscreenUi& operator=(const OffscreenUi&) = delete;
    ~OffscreenUi() {
        atlas_.reset();
        UiSystem::SetTextSystem(nullptr);
    }

    // False when no offscreen GL context can be made here.
    bool Init() {
        WindowConfig config;
        config.width = width_;
        config.height = height_;
        config.designAspect = float(width_) / float(height_);
        config.hidden = true;
        window_ = SdlWindow::Create(config);
        if (!window_) return false;
        renderer_ = CreateGlRenderer();
        if (!renderer_) return false;
        text_ = std::make_unique<TextSystem>(FontChain::System());
        UiSystem::SetTextSystem(text_.get());
        return true;
    }
    Renderer* renderer() { return renderer_.get(); }

    // Draws until the glyph atlas holds every glyph the frame uses, then reads it back.
    bool Render(World& world, std::vector<uint8_t>& rgba) {
        int w = 0, h = 0;
        for (int pass = 0; pass < 4; ++pass) {
            renderer_->BeginFrame(width_, height_);
            UiSystem::Draw(world, renderer_->Canvas(), text_.get());
            const bool changed = Upload();
            renderer_->EndFrame();
            if (!changed && pass > 0) return renderer_->ReadPixels(rgba, w, h) && w == width_ && h == height_;
        }
        return false;
    }

private:
    // Sends the atlas to its texture; true when glyphs were added since the last frame.
    bool Upload() {
        if (!atlas_) atlas_ = std::make_unique<TextAtlasTexture>(*renderer_, *text_);
        return atlas_->Upload();
    }

    int width_, height_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextSystem> text_;
    std::unique_ptr<TextAtlasTexture> atlas_;
};

}  // namespace sh::test
