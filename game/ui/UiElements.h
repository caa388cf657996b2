#pragma once
// Plain interface elements on the UI layer: no skin and no outline, for the level screens'
// simple panels (tap to play, the end panel, the size-up banner). The styled ones are in
// UiStyle.h. Every factory names the element so QA taps can find it by path.

#include <string>

#include "engine/math/Math.h"

namespace sh {
class World;
class Transform;
class GameObject;
class Image;
class Text;
class Button;
}  // namespace sh

namespace sh::game {

// An element anchored at `anchor`, `size` big, `position` from the anchor.
GameObject* UiElement(World& world, Transform* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position);
Text* UiText(World& world, Transform* parent, const char* name, const std::string& text, float fontSize,
             Vec2 anchor = {0.5f, 0.5f}, Vec2 size = {800, 120}, Vec2 position = {});
Image* UiRoundedImage(World& world, Transform* parent, const char* name, Color color, Vec2 anchor, Vec2 size,
                      Vec2 position = {}, float cornerRadius = 24);
// A rounded coloured button with a centred "Label".
Button* UiTextButton(World& world, Transform* parent, const char* name, const std::string& label, Color color,
                     Vec2 anchor, Vec2 size, Vec2 position);
// Puts `root` and everything under it on `layer`.
void SetLayerInTree(GameObject* root, int layer);

}  // namespace sh::game
