#pragma once
// The room's two prize lists: the usual one, and the one whose best prize is a power-up
// charge (the magnet, or the timer after a magnet was won). One entry per chest; each visit
// shuffles the list in use and the three chests opened take its first three entries.

#include <vector>

#include "game/economy/RewardData.h"

namespace sh::game::chestroom {

std::vector<RewardData> RewardList();
std::vector<RewardData> RewardListIteration();

}  // namespace sh::game::chestroom
