#pragma once
// The weapon kinds (the enumerations live with the content loaders) and the index convention
// every per-kind table follows: a weapon's `level` is its kind's value + 1, and tables are
// indexed by `level` - 1.

#include <string_view>

#include "game/content/WeaponTypes.h"

namespace sh::game {

constexpr int WeaponLevelOf(WeaponType type) {
    return static_cast<int>(type) + 1;
}

// Object-pool name of the projectile the boss battle spawns for the kind ("SMG" for Uzi).
std::string_view BossProjectilePoolName(WeaponType type);

}  // namespace sh::game
