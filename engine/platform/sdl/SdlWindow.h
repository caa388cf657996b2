#pragma once
// A desktop window with an OpenGL context, through SDL2. Works headless with
// SDL_VIDEODRIVER=offscreen (Mesa through EGL). Knows nothing of the game.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/LetterBox.h"
#include "engine/platform/sdl/PlatformEvent.h"

namespace sh {

enum class GlApi {
    Auto,       // desktop GL 3.3 core, falling back to GLES 3.0
    Desktop33,  // desktop GL 3.3 core only
    Gles30,     // OpenGL ES 3.0 only
};

struct WindowConfig {
    std::string title = "Sinkhole";
    int width = 540;
    int height = 1170;
    // Width / height of the game area; the window letter-boxes to it.
    float designAspect = 540.0f / 1170.0f;
    bool resizable = true;
    bool hidden = false;
    GlApi api = GlApi::Auto;
};

class SdlWindow {
public:
    // Null (with a logged error) when no window or GL context can be made.
    static std::unique_ptr<SdlWindow> Create(const WindowConfig& config);
    // A modal message box with no window of ours; false when no display can show it.
    static bool ShowMessage(const std::string& title, const std::string& text);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Next event, translated; false when the queue is empty.
    bool PollEvent(PlatformEvent& out);
    std::vector<PlatformEvent> PollEvents();

    void SwapBuffers();
    void MakeCurrent();
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    // Drawable size in pixels (may exceed the window size on high-density screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // The letter-boxed game area in drawable pixels.
    PixelRect GameArea() const;
    float DesignAspect() const;

    bool IsGles() const;
    // e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    std::string GlDescription() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sh
