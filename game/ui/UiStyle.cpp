/*
 * Builds the shared interface elements in layers: UiRect creates the object with its
 * RectTransform, the image and label factories add one graphic to it, and the button factories put
 * a Button and a ButtonAnimator on the same object as the face. Sprites are looked up by name
 * while an element is being built, and a missing one is replaced there and then by a flat colour
 * with rounded corners. Nothing is remembered between calls, so callers keep the returned pointers
 * if they want to adjust an element later.
 */
#include "game/ui/UiStyle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {

const char* SkinName(ButtonSkin skin) {
    switch (skin) {
        case ButtonSkin::Green:
            return "button_green";
        case ButtonSkin::Purple:
            return "button_purple";
        case ButtonSkin::Yellow:
            return "button_yellow";
        case ButtonSkin::Blue:
            return "button_blue";
        case ButtonSkin::Grey:
            return "button_grey";
        case ButtonSkin::Panel:
            return "panel";
    }
    // Reached only by a value outside the enum, such as a cast integer; it then looks like a
    // panel. SkinColor ends the same way, so the two stay in step.
    return "panel";
}

Color SkinColor(ButtonSkin skin) {
    switch (skin) {
        case ButtonSkin::Green:
            return style::kPositive;
        case ButtonSkin::Purple:
            return style::kAd;
        case ButtonSkin::Yellow:
            return style::kCoin;
        case ButtonSkin::Blue:
            return style::kNeutral;
        case ButtonSkin::Grey:
            return style::kClose;
        case ButtonSkin::Panel:
            return style::kPanel;
    }
    return style::kPanel;
}

void Skin(Image* image, ButtonSkin skin) {
    // The lookup happens once. An element built while its art is absent keeps the flat look,
    // because nothing here tries again.
    if (SpriteRef s = UiArt::Get(SkinName(skin))) {
        image->sprite = s;
        image->type = Image::Type::Sliced;
        image->color = Color::White();
    } else {
        image->color = SkinColor(skin);
        image->cornerRadius = 32;
    }
}

}  // namespace

GameObject* UiRect(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    GameObject* go = w.Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Image* UiPlainImage(World& w, Transform* parent, const std::string& name, Color color, Vec2 pos, Vec2 size,
                    float cornerRadius, Vec2 anchor) {
    Image* image = UiRect(w, parent, name, pos, size, anchor)->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Image* UiIcon(World& w, Transform* parent, const std::string& name, const std::string& icon, Vec2 pos,
              float size, Vec2 anchor) {
    Image* image = UiPlainImage(w, parent, name, Color::White(), pos, {size, size}, 0, anchor);
    // UiPlainImage leaves this flag alone. Icons are laid over buttons and cards, so they must not
    // take the press meant for the element underneath.
    image->raycastTarget = false;
    image->preserveAspect = true;
    if (SpriteRef s = UiArt::Get(icon)) {
        image->sprite = s;
    } else {
        image->color = style::kCoin;
        // The radius grows with the icon: a size of 50 gives 15, a size of 80 gives 24.
        image->cornerRadius = size * 0.3f;
    }
    return image;
}

Text* UiLabel(World& w, Transform* parent, const std::string& name, const std::string& text, float fontSize,
              Vec2 pos, Vec2 size, Vec2 anchor) {
    Text* label = UiRect(w, parent, name, pos, size, anchor)->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    // Proportional to the font, so large and small labels look equally bold: size 100 gets an
    // outline of 9. Callers may override it afterwards.
    label->outlineWidth = fontSize * 0.09f;
    label->outlineColor = style::kInk;
    label->wrap = false;
    return label;
}

Text* UiFittedLabel(World& w, Transform* parent, const std::string& name, const std::string& text, float fontSize,
                    Vec2 pos, Vec2 size, Vec2 anchor) {
    Text* label = UiLabel(w, parent, name, text, fontSize, pos, size, anchor);
    label->autoSize = true;
    label->maxSize = fontSize;
    // A font size of 52 may shrink as far as 26. UiLabel has already turned wrapping off, so the
    // text shrinks on its single line instead of breaking.
    label->minSize = fontSize * 0.5f;
    return label;
}

Image* UiPanel(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size, ButtonSkin skin,
               Vec2 anchor) {
    Image* image = UiRect(w, parent, name, pos, size, anchor)->AddComponent<Image>();
    Skin(image, skin);
    return image;
}

ButtonParts UiButton(World& w, Transform* parent, const std::string& name, ButtonSkin skin, Vec2 pos,
                     Vec2 size, Vec2 anchor) {
    ButtonParts parts;
    parts.face = UiPanel(w, parent, name, pos, size, skin, anchor);
    parts.root = parts.face->gameObject();
    parts.button = parts.root->AddComponent<Button>();
    parts.animator = parts.root->AddComponent<ButtonAnimator>();
    return parts;
}

ButtonParts UiCloseButton(World& w, Transform* parent, const std::string& name, Vec2 pos, float size,
                          Vec2 anchor) {
    ButtonParts parts;
    parts.face = UiIcon(w, parent, name, "close", pos, size, anchor);
    // UiIcon switched this off. Here the icon is itself the button's face, so without this line
    // the button would have nothing to be pressed on.
    parts.face->raycastTarget = true;
    // Replaces the coin colour and smaller radius that UiIcon chose for missing art, so it has to
    // run after it. Half the size makes a circle: 110 gives 55.
    if (!parts.face->sprite) parts.face->color = style::kClose, parts.face->cornerRadius = size * 0.5f;
    parts.root = parts.face->gameObject();
    parts.button = parts.root->AddComponent<Button>();
    parts.animator = parts.root->AddComponent<ButtonAnimator>();
    return parts;
}

}  // namespace sh::game
