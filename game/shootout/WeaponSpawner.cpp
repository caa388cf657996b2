/*
 * Replaces a marker in the level with a copy of its kind's template as soon as it awakes, which
 * needs the game manager to be set by then.
 */
#include "game/shootout/WeaponSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

void WeaponSpawner::Awake() {
    GameManager* gm = GameManager::gm;
    GameObject* source = gm ? gm->FetchWeaponByType(type) : nullptr;
    if (!source) return;
    Transform* t = transform();
    spawned_ = world().Instantiate(*source, t->position(), t->rotation(), t->parent());
    // Weapons are listed by object name, so the copy must share the template's.
    spawned_->SetName(source->name());
    // The kind's factor comes with its catalogue record, through the template's weapon.
    const Weapon* weapon = source->GetComponent<Weapon>();
    if (weapon && ABTest::instance && ABTest::instance->newItemsSizesProgression) {
        const float f = weapon->info().newItemsSizeFactor;
        // Multiplies the template's own scale: 2 with a factor of 1.5 gives 3.
        spawned_->transform()->SetLocalScale(spawned_->transform()->localScale() * f);
    }
}

}  // namespace sh::game
