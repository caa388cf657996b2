/*
 * Plain functions that keep nothing between calls, so the caller holds the key count, the opened
 * count and the rotation flag. The flag makes a loop: RotationAfter turns a granted prize into the
 * value that decides the magnet or timer choice in PrizeAt and BestPrizeType next time.
 */
#include "game/chestroom/ChestRoomRules.h"

#include <algorithm>

namespace sh::game::chestroom {

KeyPickup PickUpKey(int held, int total) {
    KeyPickup p;
    held = std::clamp(held, 0, total);
    if (held >= total) {
        p.keys = held;
        return p;
    }
    p.counted = true;
    p.completesRow = held + 1 >= total;
    // With 2 of 3 keys held, the new one counts, completes the row and leaves 3.
    p.keys = std::min(total, held + 1);
    return p;
}

int ClampKeys(int saved, int total) { return std::clamp(saved, 0, total); }

RewardData PrizeAt(const std::vector<RewardData>& shuffled, int opened, bool magnetWonLast) {
    if (opened < 0 || opened >= static_cast<int>(shuffled.size())) return RewardData{RewardType::Coins, 0};
    RewardData prize = shuffled[static_cast<size_t>(opened)];
    // Only the type in the copy changes; the amount and the shuffled list stay as they are.
    if (prize.rewardType == RewardType::MagnetPowerUp && magnetWonLast) prize.rewardType = RewardType::TimerPowerUp;
    return prize;
}

RewardType BestPrizeType(bool magnetWonLast) {
    return magnetWonLast ? RewardType::TimerPowerUp : RewardType::MagnetPowerUp;
}

int RotationAfter(RewardType prize, int rotation) {
    if (prize == RewardType::MagnetPowerUp) return 1;
    if (prize == RewardType::TimerPowerUp) return 0;
    return rotation;
}

int KeysLeftAfter(int opened, int total) { return std::clamp(total - opened, 0, total); }

bool NewTagShown(bool levelHasKey, int frequency, int levelIndex, bool allKeysHeld) {
    if (!levelHasKey || frequency == 0) return false;
    // A frequency of 3 passes levels 0, 3 and 6, and negatives other than -1 pass none. Zero has
    // already returned, so the modulo cannot divide by it.
    if (frequency != -1 && (frequency < 0 || levelIndex % frequency != 0)) return false;
    return allKeysHeld;
}

bool Grantable(RewardType type) {
    switch (type) {
        case RewardType::Coins:
        case RewardType::Gems:
        case RewardType::MagnetPowerUp:
        case RewardType::TimerPowerUp: return true;
        default: return false;
    }
}

}  // namespace sh::game::chestroom
