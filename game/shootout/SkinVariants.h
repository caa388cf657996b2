#pragma once
// The look objects of one weapon outside the level (the runner's props, the boss fight's
// projectiles), in the order default, realistic, crazy: each time it shows it takes the look
// its kind wears (WeaponLooks), so the finales follow the weapon skin shop's choice.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/shootout/WeaponType.h"

namespace sh::game {

class SkinVariants : public Behaviour {
public:
    WeaponType kind = WeaponType::Bullet;
    std::vector<GameObject*> _skins;

    // Shows only the look at `index`; an index outside the list does nothing.
    void AssignSkin(int index);
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;
};

}  // namespace sh::game
