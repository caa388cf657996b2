/*
 * Switches a list of look objects so that one is visible, choosing it anew from WeaponLooks each
 * time the component is enabled.
 */
#include "game/shootout/SkinVariants.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/shootout/WeaponLooks.h"

namespace sh::game {

void SkinVariants::AssignSkin(int index) {
    // The look already shown stays, unlike Weapon::AssignSkin, which clamps the index.
    if (index < 0 || index >= static_cast<int>(_skins.size())) return;
    for (int i = 0; i < static_cast<int>(_skins.size()); ++i)
        if (_skins[i]) _skins[i]->SetActive(i == index);
}

void SkinVariants::OnEnable() {
    AssignSkin(WeaponLooks::Get(kind));
}

void SkinVariants::OnCloned(const CloneMap& map) {
    for (auto& s : _skins) s = map.Remap(s);
}

}  // namespace sh::game
