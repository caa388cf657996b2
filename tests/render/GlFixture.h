#pragma once
// Offscreen GL for pixel tests: a hidden window with a context of the requested kind and a
// GL renderer. Tests skip when no context can be made at all.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlRenderer.h"

namespace sh::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int Sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Channels within `tolerance` of the expected colour.
inline ::testing::AssertionResult Near(Rgba got, Color want, int tolerance = 6) {
    const int r = int(std::lround(want.r * 255)), g = int(std::lround(want.g * 255)),
              b = int(std::lround(want.b * 255));
    if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance &&
        std::abs(got.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << got << " is not near (" << r << ", " << g << ", " << b << ")";
}

class GlTest : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override {
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.hidden = true;
        config.api = GetParam();
        window_ = SdlWindow::Create(config);
        if (!window_) GTEST_SKIP() << "no GL context of this kind can be made here";
        renderer_ = CreateGlRenderer(settings_);
        ASSERT_TRUE(renderer_) << "GL renderer failed to start";
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Renderer& R() { return *renderer_; }
    // Finishes the frame and reads it back.
    void Draw() {
        R().EndFrame();
        ASSERT_TRUE(R().ReadPixels(pixels_, width_, height_));
    }
    Rgba At(int x, int y) const {
        const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba At(Vec3 screen) const { return At(int(screen.x), int(screen.y)); }

    GlRendererSettings settings_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

inline std::string ApiName(const ::testing::TestParamInfo<GlApi>& info) {
    return info.param == GlApi::Gles30 ? "Gles30" : "Desktop33";
}

}  // namespace sh::test
