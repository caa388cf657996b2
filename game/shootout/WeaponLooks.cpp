/*
 * Stores one look index per weapon kind in a table that lasts for the whole process, and passes a
 * change on to the weapons already listed on the level.
 */
#include "game/shootout/WeaponLooks.h"

#include <array>

#include "game/core/GameManager.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

namespace {
std::array<int, kWeaponKindCount>& Table() {
    static std::array<int, kWeaponKindCount> looks{};
    return looks;
}
bool Valid(WeaponType kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kWeaponKindCount;
}
}  // namespace

int WeaponLooks::Get(WeaponType kind) {
    return Valid(kind) ? Table()[static_cast<int>(kind)] : 0;
}

void WeaponLooks::Set(WeaponType kind, int lookIndex) {
    if (!Valid(kind)) return;
    // Stored before the manager check, so a choice made without a level still reaches weapons when
    // they start.
    Table()[static_cast<int>(kind)] = lookIndex;
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    for (auto& [name, list] : gm->weaponsOnLevel)
        for (Weapon* w : list)
            if (w && w->type() == kind) w->AssignSkin(lookIndex);
}

// Weapons already on the level keep the look they show.
void WeaponLooks::Reset() {
    Table().fill(0);
}

}  // namespace sh::game
