#include "game/chestroom/ChestPrizes.h"

namespace sh::game::chestroom {

// Mostly coins, a few gems, one power-up charge, and the big gem prize the badge is not for.
std::vector<RewardData> RewardList() {
    return {
        {RewardType::Coins, 100}, {RewardType::Coins, 150},        {RewardType::Coins, 200},
        {RewardType::Coins, 300}, {RewardType::Coins, 500},        {RewardType::Gems, 3},
        {RewardType::Gems, 5},    {RewardType::MagnetPowerUp, 1},  {RewardType::Gems, 15},
    };
}

// The same feel, with the best prize two power-up charges (the badge shows which).
std::vector<RewardData> RewardListIteration() {
    return {
        {RewardType::Coins, 100}, {RewardType::Coins, 150}, {RewardType::Coins, 200},
        {RewardType::Coins, 300}, {RewardType::Coins, 500}, {RewardType::Gems, 3},
        {RewardType::Gems, 5},    {RewardType::Gems, 10},   {RewardType::MagnetPowerUp, 2},
    };
}

}  // namespace sh::game::chestroom
