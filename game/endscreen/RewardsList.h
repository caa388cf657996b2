#pragma once
// The base coins of each level, by pattern index - 1: the scene's list, replaced by the
// served JSON ({"rewardsList": [800, 1770, ...]}) when that holds a usable list. A missing,
// empty or broken text (not JSON, not a list, a negative or non-whole entry) keeps the list
// it had and says so once in the log.

#include <string>
#include <vector>

namespace sh::game::endscreen {

class RewardsList {
public:
    std::vector<int> rewardsList;

    // True when the text replaced the list.
    bool LoadRewards(const std::string& json);
    // rewardsList[index], the index clamped to the list; 0 for an empty list.
    int GetReward(int index) const;
};

}  // namespace sh::game::endscreen
