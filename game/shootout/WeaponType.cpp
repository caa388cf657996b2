/*
 * Looks up a projectile pool name with the weapon kind's raw value as the index, so names stand in
 * enum order; invalid kinds give an empty view.
 */
#include "game/shootout/WeaponType.h"

#include <array>

namespace sh::game {

std::string_view BossProjectilePoolName(WeaponType type) {
    static constexpr std::array<std::string_view, kWeaponKindCount> kPoolNames = {
        "Bullet", "Shotgun",  "Shuriken", "Grenade", "CherryBomb", "Pistol", "Landmine",
        "SMG",    "Jerrycan", "C4",       "Nuke",    "Tank",       "Jet"};
    int i = static_cast<int>(type);
    return IsValidWeaponKind(i) ? kPoolNames[i] : std::string_view{};
}

}  // namespace sh::game
