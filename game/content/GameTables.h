#pragma once
// Tuning tables and the scene values of the level flow, the hole and the end screen.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh::game {

struct GroundLook {
    Color ground;
    Color obstacle;  // walls and obstacles without their own colour
};

struct GameTables {
    // Percent of a layout's total power needed to win; entry k is for pattern index k + 1.
    std::vector<int> powerRequiredList;
    // Runner track sections; entry k is for pattern index k + 1.
    std::vector<int> eolSectionData;
    // Size-upgrade level the hole starts bonus levels with, per level band.
    std::vector<int> bonusLevelHoleSizeLevels;
    int level0_reward = 100;
    float level0_multiplier = 1;
    float reviveTimer = 5;
    // A boss level must first be claimed by a rewarded ad; unclaimed levels end in the runner.
    bool bossBattleNeedsRv = false;
    float time = 30;  // the level timer before the timer upgrade sets it
    std::vector<int> upgradeRequirement{12, 40, 60, 84, 110, 140, 170, 200, 230, 260};
    float playerHoleSizeUpThreshold = 300;
    // World radius of the hole's opening per unit of hole size.
    float holeRadiusPerSize = 5;
    std::vector<GroundLook> groundMaterials;
    // Base coins per level; entry k is for pattern index k + 1 (RewardsList.GetReward).
    std::vector<int> rewardsList;

    // list[index] with the index clamped into the list; `fallback` for an empty list.
    static int ClampedAt(const std::vector<int>& list, int index, int fallback = 0);
};

// Reads "tables/tables" and the reward list "tables/rewards". Each bad or missing value is
// logged and keeps its built-in default.
GameTables LoadTables(std::string_view tablesPath = "tables/tables",
                      std::string_view rewardsPath = "tables/rewards");
GameTables ParseTables(const std::string& tablesText, const std::string& rewardsText, std::string_view what);

}  // namespace sh::game
