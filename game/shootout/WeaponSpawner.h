#pragma once
// Places a weapon of one kind where it stands: a copy of the kind's template from the game
// controller's weapon data, under the spawner's parent. With the new item sizes progression
// the copy is scaled by its kind's factor from the weapon catalogue.

#include "engine/core/Behaviour.h"
#include "game/shootout/WeaponType.h"

namespace sh::game {

class WeaponSpawner : public Behaviour {
public:
    WeaponType type = WeaponType::Bullet;
    WeaponType Type() const { return type; }
    void SetType(WeaponType t) { type = t; }

    // The placed copy (null when the kind has no template).
    GameObject* spawned() const { return spawned_; }

    void Awake() override;

private:
    GameObject* spawned_ = nullptr;
};

}  // namespace sh::game
