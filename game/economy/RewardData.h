#pragma once
// The prizes the reward screens share (the chest room, the fortune wheel, the daily gifts):
// what kind of reward and how much. Arrays of reward icons are indexed by the kind's value.

#include <string_view>

namespace sh::game {

enum class RewardType : int {
    Coins = 0,
    Gems = 1,
    Skin = 2,
    SkinTrial = 3,
    MagnetPowerUp = 4,
    TimerPowerUp = 5,
    NoAds = 6,
    SuperMagnetPowerUp = 7,
    SuperTimerPowerUp = 8,
    SuperMagnetOrTimerPowerUp = 9,
};

constexpr int kRewardTypeCount = 10;

// "Coins", "MagnetPowerUp", ... (the names analytics and content files use); "Unknown" for a
// value outside the list.
const char* RewardTypeName(RewardType type);
// The reverse; false for an unknown name.
bool ParseRewardType(std::string_view name, RewardType& out);

struct RewardData {
    RewardType rewardType = RewardType::Coins;
    int rewardAmount = 0;  // for a skin reward, the hole skin's index
};

}  // namespace sh::game
