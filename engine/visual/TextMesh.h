#pragma once
// A text label in the world (floating "+12" power texts): laid out with the engine's text
// system, painted into its own texture when the text or its look changes, and drawn as a
// quad facing the camera (or lying in the Transform's XY plane). `color` tints the painted
// text at draw time, so fades cost nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/TextLayoutTypes.h"
#include "engine/visual/Drawable.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TextRaster.h"

namespace sh {

class TextMesh : public Drawable {
public:
    TextMesh() = default;
    // A copy takes the text and settings and paints its own image.
    TextMesh(const TextMesh& other);

    void SetText(std::string_view text) { text_ = text; }
    const std::string& text() const { return text_; }

    Color color = Color::White();
    float fontSize = 64.0f;       // pixels of the painted image
    float characterSize = 0.01f;  // world units per pixel
    float outlineWidth = 4.0f;    // pixels; 0 for none
    Color outlineColor{0.08f, 0.07f, 0.12f, 1.0f};
    HAlign alignment = HAlign::Center;
    Vec2 anchor{0.5f, 0.5f};  // of the text's box, from the top-left, at the Transform
    SpriteFacing facing = SpriteFacing::Billboard;
    std::string language;  // BCP 47 for the shaper; empty = the text system's
    // Pixels for the text's <sprite=N> tags, by N (empty: sprites leave their space blank).
    TextIcons icons;

    // Lays out and paints when something changed since the last time; true when the image
    // was redone. Draw calls it with the scene renderer's text system.
    bool Rebuild(TextSystem& text);
    const TextImage& image() const { return image_; }
    // Size of the drawn quad in world units before the Transform's scale.
    Vec2 worldSize() const { return {image_.width * characterSize, image_.height * characterSize}; }
    int rebuildCount() const { return rebuilds_; }

    void Draw(DrawContext& ctx) override;

private:
    struct Look {
        std::string text;
        float fontSize = 0, outlineWidth = 0;
        Color outlineColor;
        HAlign alignment = HAlign::Center;
        std::string language;
        std::string systemLanguage;
        std::vector<const TextIcon*> icons;
    };
    bool Changed(const TextSystem& text) const;
    std::vector<const TextIcon*> IconPointers() const;

    std::string text_;
    TextImage image_;
    Look built_;
    bool hasImage_ = false;
    uint64_t revision_ = 0;
    int rebuilds_ = 0;
};

}  // namespace sh
