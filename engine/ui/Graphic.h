#pragma once
// Visible interface elements. Each draws itself into the frame's 2D canvas and may be a
// raycast target (what a press lands on).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/text/TextLayoutTypes.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Sprite.h"

namespace sh {

class UiDrawContext;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    virtual void Draw(UiDrawContext& ctx) {}
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool flipX = false, flipY = false;
    bool grayscale = false;
    // Rounded corners for sprite-less images, in canvas units.
    float cornerRadius = 0;

    void Draw(UiDrawContext& ctx) override;
    void SetNativeSize();
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    Text(const Text& o) = default;

    void SetText(std::string value);
    const std::string& text() const { return text_; }
    float fontSize = 48;
    HAlign alignment = HAlign::Center;
    VAlign verticalAlignment = VAlign::Middle;
    bool wrap = true;
    bool autoSize = false;
    float minSize = 18, maxSize = 72;
    float lineSpacing = 1;
    float outlineWidth = 3;
    Color outlineColor{0.08f, 0.07f, 0.12f, 1};
    std::string language;

    void Draw(UiDrawContext& ctx) override;
    // Laid out for the element's current size (null when no text system is running).
    const TextLayoutResult* Layout();
    // The link under a canvas point, or empty.
    std::string LinkAt(Vec2 canvasPoint);

private:
    TextLayoutParams Params(float pixelScale) const;
    std::string text_;
    uint64_t version_ = 0;
};

}  // namespace sh
