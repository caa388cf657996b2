/*
 * Builds interface objects under a given parent, with a text, image or button where asked.
 * UiElement does the shared part, which is the object, its UI layer and its placement; the other
 * factories add their component to what it returns, and UiTextButton stacks a label on a rounded
 * image.
 */
#include "game/ui/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace sh::game {

GameObject* UiElement(World& world, Transform* parent, const char* name, Vec2 anchor, Vec2 size,
                      Vec2 position) {
    GameObject* o = world.Create(name, parent);
    o->SetLayer(Layers::UI);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchor(anchor);
    r->SetSize(size);
    r->anchoredPosition = position;
    return o;
}

Text* UiText(World& world, Transform* parent, const char* name, const std::string& text, float fontSize,
             Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* o = UiElement(world, parent, name, anchor, size, position);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    return t;
}

Image* UiRoundedImage(World& world, Transform* parent, const char* name, Color color, Vec2 anchor, Vec2 size,
                      Vec2 position, float cornerRadius) {
    GameObject* o = UiElement(world, parent, name, anchor, size, position);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Button* UiTextButton(World& world, Transform* parent, const char* name, const std::string& label, Color color,
                     Vec2 anchor, Vec2 size, Vec2 position) {
    Image* face = UiRoundedImage(world, parent, name, color, anchor, size, position, 36);
    auto* button = face->gameObject()->AddComponent<Button>();
    // A child of the face, centred and of the same size, so the label moves with the button.
    Text* text = UiText(world, face->transform(), "Label", label, 48, {0.5f, 0.5f}, size);
    // Keeps the label from taking taps meant for the face beneath it.
    text->raycastTarget = false;
    return button;
}

// Walks down through the children present now; one added later is not covered. `root` must not be
// null.
void SetLayerInTree(GameObject* root, int layer) {
    root->SetLayer(layer);
    for (Transform* child : root->transform()->children()) SetLayerInTree(child->gameObject(), layer);
}

}  // namespace sh::game
