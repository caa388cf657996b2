/*
 * Recolours each listed weapon material by comparing the hole's size with its entry's minimum, and
 * restores the active colours on destruction.
 */
#include "game/hole/WeaponSizeChecker.h"

#include "engine/render/Material.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"

namespace sh::game {

void WeaponSizeChecker::CheckWeaponStatus(float holeSize) {
    if (!ABTest::instance || !ABTest::instance->can_weapons_greyout) return;
    if (GameManager::gm && GameManager::gm->isLevel0) return;
    // A size equal to the minimum is enough: with 0.2 required, 0.2 gives the active colour and
    // 0.19 the inactive one.
    for (WeaponRefs& r : _weaponRefs)
        for (WeaponMats& m : r.weaponMats)
            if (m.mat) m.mat->color = holeSize >= r.minHoleSizeRequired ? m.activeColor : m.inactiveColor;
}

void WeaponSizeChecker::OnDestroy() {
    if (!ABTest::instance || !ABTest::instance->can_weapons_greyout) return;
    for (WeaponRefs& r : _weaponRefs)
        for (WeaponMats& m : r.weaponMats)
            if (m.mat) m.mat->color = m.activeColor;
}

}  // namespace sh::game
