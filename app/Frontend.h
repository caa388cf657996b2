#pragma once
// The window build's front end: the SDL window with its GL context, the renderer, the
// text system and the glyph atlas texture. Headless runs have none of it.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderTypes.h"

namespace sh {
struct PlatformEvent;
class SdlWindow;
class Renderer;
class TextSystem;
class SceneRenderer;
class TextAtlasTexture;
class World;
}  // namespace sh

namespace sh::app {

// A message box before any window exists (another copy already running); false when no
// display can show it.
bool ShowStartupMessage(const std::string& title, const std::string& text);

class Frontend {
public:
    // Null (with the reason on stderr) when no window or GL context can be made.
    static std::unique_ptr<Frontend> Create(int width, int height);
    ~Frontend();

    SdlWindow& window() { return *window_; }
    // Hands every pending window event to `handle`.
    void PollEvents(const std::function<void(const PlatformEvent&)>& handle);
    Renderer& renderer() { return *renderer_; }
    TextSystem& text() { return *text_; }
    // The game area in pixels (the letter-boxed part of the window).
    int GameWidth() const;
    int GameHeight() const;

    SceneRenderer& sceneRenderer() { return *scene_; }
    // Draws the frame (the 3D scene, then every canvas) and shows it: Render, then Show.
    void Draw(World& world);
    void Render(World& world);
    void Show();
    // Writes the frame drawn by the last Render as a PNG; call it before Show (a frame drawn
    // straight into the window is read back from it).
    bool Screenshot(const std::string& path);

private:
    Frontend() = default;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextSystem> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<TextAtlasTexture> atlas_;
};

}  // namespace sh::app
