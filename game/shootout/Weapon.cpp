/*
 * Gives a weapon access to its kind's shared record, switches its skin objects and keeps it listed
 * in the game manager under its object's name. Start applies the kind's look and makes the first
 * registration; after that, enabling and disabling add and remove the weapon.
 */
#include "game/shootout/Weapon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/shootout/WeaponLooks.h"

namespace sh::game {

const WeaponInfo& Weapon::info() const {
    // Shared by all weapons without a record, so info() never returns a dangling or null reference
    // for them.
    static const WeaponInfo kPlain = [] {
        WeaponInfo w;
        w.collectibleCoinsValue = 0;
        w.bonusScore = 0;
        return w;
    }();
    return record ? *record : kPlain;
}

const std::string& Weapon::PowerTextName() const {
    static const std::string kDefault = "PowerText";
    return info().powerTextName.empty() ? kDefault : info().powerTextName;
}

float Weapon::FetchSkinPowerPerk() const {
    return info().FetchSkinPowerPerk(_currentSkinIndex);
}

void Weapon::AssignSkin(int index) {
    // The index is stored as given and only the shown object is clamped: with two skins, index 2
    // is kept as 2 and shows skin 1.
    _currentSkinIndex = index;
    if (_skins.empty()) return;
    int shown = std::clamp(index, 0, static_cast<int>(_skins.size()) - 1);
    for (int i = 0; i < static_cast<int>(_skins.size()); ++i)
        if (_skins[i]) _skins[i]->SetActive(i == shown);
}

void Weapon::AlignForBattle() {
    // Deactivating an active weapon runs OnDisable, which takes it out of `weaponsOnLevel`; don't
    // call this while looping over that list.
    gameObject()->SetActive(false);
    if (model) {
        model->SetLocalPosition(info().battlePose.position);
        model->SetLocalRotation(Quat::Euler(info().battlePose.rotation));
    }
}

void Weapon::Start() {
    started_ = true;
    if (!_skins.empty()) AssignSkin(WeaponLooks::Get(type()));
    Register();
}

void Weapon::OnEnable() {
    // The first enable is left to Start, so a name set right after cloning, as WeaponSpawner does,
    // is the one registered.
    if (started_) Register();
}

void Weapon::OnDisable() {
    if (GameManager* gm = GameManager::gm) {
        // The lookup uses the current name, so an object renamed while listed would not be found
        // here.
        auto it = gm->weaponsOnLevel.find(gameObject()->name());
        if (it != gm->weaponsOnLevel.end()) std::erase(it->second, this);
    }
}

void Weapon::Register() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    auto& list = gm->weaponsOnLevel[gameObject()->name()];
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// Points the copy at its own model and skins instead of the source's.
void Weapon::OnCloned(const CloneMap& map) {
    model = map.Remap(model);
    for (auto& s : _skins) s = map.Remap(s);
}

bool WeaponDataContainer::TryGetWeaponTemplate(WeaponType type, GameObject*& weaponTemplate) const {
    for (const WeaponData& d : _data) {
        if (d.type == type) {
            weaponTemplate = d.weaponTemplate;
            return true;
        }
    }
    weaponTemplate = nullptr;
    return false;
}

}  // namespace sh::game
