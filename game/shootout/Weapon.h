#pragma once
// The component every weapon in a level carries. What every weapon of a kind shares (power
// and coin values, magnet size, skin perks, the finale's pose) is its kind's record in the
// weapon catalogue, which the weapon points at; the weapon itself holds only what is its
// own: the skin shown, its model and whether it was fired. Weapons list themselves in the
// game controller's `weaponsOnLevel` while they are enabled.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/content/WeaponCatalogue.h"
#include "game/shootout/WeaponType.h"

namespace sh::game {

class Weapon : public Behaviour {
public:
    // The kind's catalogue record, set by the level placer; the catalogue lives as long as
    // the scene. A weapon without one reads as a plain bullet.
    const WeaponInfo* record = nullptr;
    const WeaponInfo& info() const;

    // One child object per skin look; the one at `_currentSkinIndex` is shown.
    std::vector<GameObject*> _skins;
    int _currentSkinIndex = 0;
    Transform* model = nullptr;
    bool isFired = false;
    // The kind's flag to begin with; a layout may place any weapon as a bonus item.
    bool isBonusItem = false;

    WeaponType type() const { return static_cast<WeaponType>(info().level - 1); }
    // The pooled text that shows the power it gives ("PowerText" unless the kind names one).
    const std::string& PowerTextName() const;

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
