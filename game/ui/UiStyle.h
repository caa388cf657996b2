#pragma once
// The look every panel shares, and the small factories that build its elements: big
// rounded buttons with a darker lower lip and a drop shadow (the skins of tools/uiart, or
// a plain rounded rectangle when the art is not loaded), bold outlined labels and icons.
// Every factory names the element so QA taps can find it by path ("Canvas/Panel/Button").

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

class ButtonAnimator;

namespace style {
constexpr Color kInk{0.10f, 0.08f, 0.16f, 1};
constexpr Color kCoin{1.0f, 0.80f, 0.22f, 1};
constexpr Color kGem{0.55f, 0.45f, 1.0f, 1};
constexpr Color kPositive{0.36f, 0.80f, 0.25f, 1};
constexpr Color kAd{0.60f, 0.36f, 0.95f, 1};
constexpr Color kNeutral{0.30f, 0.62f, 0.98f, 1};
constexpr Color kClose{0.86f, 0.86f, 0.90f, 1};
constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kDim{0.05f, 0.04f, 0.10f, 0.55f};
constexpr float kLabelSize = 52;
}  // namespace style

// Which skin a button wears.
enum class ButtonSkin { Green, Purple, Yellow, Blue, Grey, Panel };

struct ButtonParts {
    GameObject* root = nullptr;
    Button* button = nullptr;
    ButtonAnimator* animator = nullptr;  // wire the action to its _onClickEvents
    Image* face = nullptr;
};

// A centre-anchored interface element.
GameObject* UiRect(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                   Vec2 anchor = {0.5f, 0.5f});
// A plain image; `cornerRadius` rounds it without a sprite.
Image* UiPlainImage(World& w, Transform* parent, const std::string& name, Color color, Vec2 pos, Vec2 size,
                    float cornerRadius = 0, Vec2 anchor = {0.5f, 0.5f});
// An icon from the art ("coin", "gem", ...); a tinted rounded square when the art is absent.
Image* UiIcon(World& w, Transform* parent, const std::string& name, const std::string& icon, Vec2 pos,
              float size, Vec2 anchor = {0.5f, 0.5f});
// A bold label with the dark outline.
Text* UiLabel(World& w, Transform* parent, const std::string& name, const std::string& text, float fontSize,
              Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
// A label that shrinks to fit its box, down to half its size (translations run longer), and
// never spills out of it.
Text* UiFittedLabel(World& w, Transform* parent, const std::string& name, const std::string& text, float fontSize,
                    Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
// A skinned panel (a sliced rounded card).
Image* UiPanel(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size, ButtonSkin skin,
               Vec2 anchor = {0.5f, 0.5f});
// A pressable button with the press bounce.
ButtonParts UiButton(World& w, Transform* parent, const std::string& name, ButtonSkin skin, Vec2 pos,
                     Vec2 size, Vec2 anchor = {0.5f, 0.5f});
// The light grey round close button with a cross.
ButtonParts UiCloseButton(World& w, Transform* parent, const std::string& name, Vec2 pos, float size = 110,
                          Vec2 anchor = {0.5f, 0.5f});

}  // namespace sh::game
