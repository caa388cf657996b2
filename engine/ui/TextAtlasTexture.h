#pragma once
// Keeps the text system's glyph atlas uploaded in a renderer texture and tells the
// interface which texture to draw glyphs from. Call Upload() after the canvases are drawn
// (texts add glyphs while they lay out) and before the frame is rendered.

#include "engine/render/RenderTypes.h"

namespace sh {

class Renderer;
class TextSystem;

class TextAtlasTexture {
public:
    TextAtlasTexture(Renderer& renderer, TextSystem& text) : renderer_(renderer), text_(text) {}
    ~TextAtlasTexture();
    TextAtlasTexture(const TextAtlasTexture&) = delete;
    TextAtlasTexture& operator=(const TextAtlasTexture&) = delete;

    // Uploads what changed; true when anything was uploaded.
    bool Upload();
    TextureHandle texture() const { return texture_; }

private:
    Renderer& renderer_;
    TextSystem& text_;
    TextureHandle texture_;
};

}  // namespace sh
