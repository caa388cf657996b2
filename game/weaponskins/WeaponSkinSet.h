#pragma once
// The three cards of one weapon kind and the kind's choice (saved under its own key). The
// choice is shown on every weapon of the kind; the set opens at the level after the one whose
// finale unlocks the weapon.

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/content/WeaponTypes.h"

namespace sh {
class Text;
}

namespace sh::game {

class WeaponShopItem;
class WeaponsShop;

class WeaponSkinSet : public Behaviour {
public:
    WeaponType weapon = WeaponType::Bullet;
    WeaponShopItem* starterPackShopItem = nullptr;
    std::array<WeaponShopItem*, 3> setItems{};
    WeaponsShop* _manager = nullptr;
    Text* _availableAtLevelText = nullptr;
    std::string availableAtLevelPrefix = "AVAILABLE AT LEVEL";
    std::string KEY_ACTIVE_ITEM;
    int _weaponLevel = 1;
    bool _isUnlocked = true;
    int activeItemIndex = 0;
    int levelToUnlock = 0;

    WeaponSkinSet() = default;
    WeaponSkinSet(const WeaponSkinSet&) = delete;

    void Init();
    void InitSetForLevel(bool isAvailable, int levelToUnlock);
    void SetActiveItem(WeaponShopItem* card);
    void SetWeaponSprites(int index);
    void ResetWeaponSprites();
    void ShowUnlock(WeaponShopItem* card);
    void CheckForVIP();
    // The look the kind wears for the current choice.
    int ActiveLook() const;
};

}  // namespace sh::game
