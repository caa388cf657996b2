#pragma once
// The component every weapon in a level carries: its kind, power and coin values, its skin
// looks and the pose it takes for the finale. Weapons list themselves in the game
// controller's `weaponsOnLevel` while they are enabled.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/shootout/WeaponType.h"

namespace sh::game {

class Weapon : public Behaviour {
public:
    // One child object per skin look; the one at `_currentSkinIndex` is shown.
    std::vector<GameObject*> _skins;
    std::vector<float> skinPowerPerk;
    int _currentSkinIndex = 0;
    bool isBonusItem = false;
    int bonusScore = 0;
    float minHoleSizeForMagnet = 0;
    std::string powerTextName = "PowerText";
    int level = 1;
    int CollectibleScore = 1;
    float killPower = 1;
    int collectibleCoinsValue = 0;
    Transform* model = nullptr;
    // The model's local pose for the finale.
    Vec3 battlePosition;
    Quat battleRotation;
    bool isFired = false;

    WeaponType type() const { return static_cast<WeaponType>(level - 1); }

    // 0 without perks; otherwise the perk of the current skin, the index clamped to the list.
    float FetchSkinPowerPerk() const;
    void AssignSkin(int index);
    // Hidden and posed for the finale.
    void AlignForBattle();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Register();
    bool started_ = false;
};

// A kind and the scene template that places it.
struct WeaponData {
    WeaponType type = WeaponType::Bullet;
    GameObject* weaponTemplate = nullptr;
};

class WeaponDataContainer {
public:
    std::vector<WeaponData> _data;
    const std::vector<WeaponData>& Data() const { return _data; }
    // The first entry of the kind wins; false (and null) when the kind is not listed.
    bool TryGetWeaponTemplate(WeaponType type, GameObject*& weaponTemplate) const;
};

}  // namespace sh::game
