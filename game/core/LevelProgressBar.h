#pragma once
// The timeline's weapon-power bar and the sprite of the weapon the level unlocks.
//
// The bar shows the power gathered in this level against the power the level needs, a
// marker of the best power of earlier attempts, and the attempt number. Labels end in an
// inline icon: the power icon after a number, the best marker's icon before it (tags of
// the default sprite sheet, see game/ui/UiArt.h).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace sh {
class Text;
class Slider;
class Image;
}  // namespace sh

namespace sh::game {

class WeaponCollectionProgressBar : public Behaviour {
public:
    Transform* holder = nullptr;  // pulsed when the target is reached
    Slider* attackPowerSlider = nullptr;
    Text* attackPowerCurrentValue = nullptr;
    Slider* bestAttackPowerSlider = nullptr;
    Text* bestAttackPowerValue = nullptr;
    Text* levelAttemptLabel = nullptr;
    std::string attemptLabelKey = "Attempt";
    int _attempt = 0;
    std::string powerIconTag = "<sprite=4>";
    std::string bestIconTag = "<sprite=7>";

    WeaponCollectionProgressBar() = default;
    WeaponCollectionProgressBar(const WeaponCollectionProgressBar&) = delete;

    void SetAttackPowerSliderValues(float min, float max, float value);
    void SetAttackPowerSliderValue(float value);
    void SetAttackPowerLabelValue(float value);
    void EnableBestAttackPowerSlider(float min, float max, float value);
    void DisableBestAttackPowerSlider();
    void HideAttackPowerSlider();
    void HideSliders();
    void PlayTargetPowerReachedAnimation();
    // On a level chosen from the level menu the label stays empty.
    void SetAttempt(int attempt, bool isCustomLevel = false);
    void SetTargetPowerReachedText();
    // Rewrites the attempt label in the current language.
    void RefreshLanguage();

private:
    bool customLevel_ = false;
    bool targetReached_ = false;
};

class UnlockWeaponSprites : public Behaviour {
public:
    GameObject* background = nullptr;
    std::vector<Image*> sprites;  // one per weapon index
    bool useBackground = false;

    UnlockWeaponSprites() = default;
    UnlockWeaponSprites(const UnlockWeaponSprites&) = delete;

    // `weaponIndex` is 1-based (the weapon's level); out of range shows nothing.
    void Show(int weaponIndex, SpriteRef sprite);
    void HideAll();
};

}  // namespace sh::game
