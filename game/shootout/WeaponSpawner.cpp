#include "game/shootout/WeaponSpawner.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"

namespace sh::game {

float NewItemsSizeFactor(WeaponType type) {
    static constexpr std::array<float, kWeaponKindCount> kFactors = {
        1, 1, 0.73f, 0.78f, 0.8f, 0.645f, 0.58f, 0.6f, 0.7f, 0.85f, 0.975f, 1.0f, 1.0f};
    const int i = static_cast<int>(type);
    return IsValidWeaponKind(i) ? kFactors[i] : 1.0f;
}

void WeaponSpawner::Awake() {
    GameManager* gm = GameManager::gm;
    GameObject* source = gm ? gm->FetchWeaponByType(type) : nullptr;
    if (!source) return;
    Transform* t = transform();
    spawned_ = world().Instantiate(*source, t->position(), t->rotation(), t->parent());
    spawned_->SetName(source->name());
    if (ABTest::instance && ABTest::instance->newItemsSizesProgression) {
        const float f = NewItemsSizeFactor(type);
        spawned_->transform()->SetLocalScale(spawned_->transform()->localScale() * f);
    }
}

}  // namespace sh::game
