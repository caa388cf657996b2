#pragma once
// The look each weapon kind wears (an index into Weapon::_skins: 0 default, 1 realistic,
// 2 crazy). The weapon skin shop writes it; every weapon takes it when it starts, so weapons
// placed later, the runner's and the boss fight's follow the choice too.

#include "game/shootout/WeaponType.h"

namespace sh::game {

class WeaponLooks {
public:
    static int Get(WeaponType kind);
    // Sets the kind's look and shows it on every weapon of that kind now on the level.
    static void Set(WeaponType kind, int lookIndex);
    static void Reset();
};

}  // namespace sh::game
