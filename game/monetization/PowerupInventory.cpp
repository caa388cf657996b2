/*
 * Keeps the charge counts in the save file: a call maps the reward type to its key, loads the
 * number and, for a grant, writes the new total back. Super charges have a second key but go
 * through Add first, so the owned count includes them. The class itself holds only the change
 * counter in memory, which Add raises.
 */
#include "game/monetization/PowerupInventory.h"

#include "game/core/GameManager.h"
#include <algorithm>
#include <cstdint>

#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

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
    // A saved count near the int limit (a damaged save) stays at the cap instead of wrapping
    // round to a negative count.
    const int64_t total = static_cast<int64_t>(std::max(Owned(type), 0)) + amount;
    // A negative saved count is taken as 0, so -4 saved and 3 granted stores 3.
    SaveManager::SaveInt(KeyOf(type), static_cast<int32_t>(std::min<int64_t>(total, kMaxSavedCount)));
    ++changes_;
}

namespace {
std::string SuperKeyOf(PowerupRewardType type) {
    switch (type) {
        case PowerupRewardType::Magnet: return PowerupInventory::SuperKey(PowerupInventory::kMagnet);
        case PowerupRewardType::Timer: return PowerupInventory::SuperKey(PowerupInventory::kTimer);
        case PowerupRewardType::Speed: return PowerupInventory::SuperKey(PowerupInventory::kSpeed);
        // Revive lands here: the empty key tells OwnedSuper and AddSuper that the type has no
        // super charges.
        default: return {};
    }
}
}  // namespace

int PowerupInventory::OwnedSuper(PowerupRewardType type) {
    const std::string key = SuperKeyOf(type);
    return key.empty() ? 0 : SaveManager::LoadInt(key, 0);
}

void PowerupInventory::AddSuper(PowerupRewardType type, int amount) {
    const std::string key = SuperKeyOf(type);
    // Tested before Add, so a refused grant changes neither count.
    if (amount <= 0 || key.empty()) return;
    Add(type, amount);
    // With 2 super charges saved and 3 granted this stores 5; Add has already put the same 3 on
    // the owned count.
    SaveManager::SaveInt(key, OwnedSuper(type) + amount);
}

}  // namespace sh::game
