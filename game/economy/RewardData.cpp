/*
 * Converts reward kinds to text names and back through one table indexed by the enum's value.
 */
#include "game/economy/RewardData.h"

namespace sh::game {

namespace {
// The order must follow RewardType's values, because position is the value: "Skin" sits at 2.
constexpr const char* kNames[kRewardTypeCount] = {
    "Coins",        "Gems",    "Skin",
    "SkinTrial",    "MagnetPowerUp", "TimerPowerUp",
    "NoAds",        "SuperMagnetPowerUp", "SuperTimerPowerUp",
    "SuperMagnetOrTimerPowerUp",
};
}  // namespace

const char* RewardTypeName(RewardType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kRewardTypeCount ? kNames[i] : "Unknown";
}

// The match is exact and case-sensitive; `out` keeps its old value on false.
bool ParseRewardType(std::string_view name, RewardType& out) {
    for (int i = 0; i < kRewardTypeCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<RewardType>(i);
            return true;
        }
    return false;
}

}  // namespace sh::game
