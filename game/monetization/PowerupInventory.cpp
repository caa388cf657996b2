#include "game/monetization/PowerupInventory.h"

#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

namespace {
std::string KeyOf(PowerupRewardType type) {
    switch (type) {
        case PowerupRewardType::Revive: return GameManager::KEY_REVIVES_OWNED;
        case PowerupRewardType::Magnet: return PowerupInventory::OwnedKey(PowerupInventory::kMagnet);
        case PowerupRewardType::Timer: return PowerupInventory::OwnedKey(PowerupInventory::kTimer);
        case PowerupRewardType::Speed: return PowerupInventory::OwnedKey(PowerupInventory::kSpeed);
    }
    return {};
}
}  // namespace

int PowerupInventory::Owned(PowerupRewardType type) {
    return SaveManager::LoadInt(KeyOf(type), 0);
}

void PowerupInventory::Add(PowerupRewardType type, int amount) {
    if (amount <= 0) return;
    SaveManager::SaveInt(KeyOf(type), Owned(type) + amount);
    ++changes_;
}

}  // namespace sh::game
