#pragma once
// The onboarding's decisions as plain code: when teaching is done, which upgrade a forced
// upgrade pushes (the cheapest one not at its top level), whether a forced upgrade is shown,
// and the demonstration's score.

#include <cstdint>
#include <vector>

namespace sh::game::onboarding {

// Teaching is done once a step per upgrade was taken.
bool IsOnboardingDone(int stepsTaken, int upgradeCount);

// What the forced upgrade looks at per upgrade button.
struct UpgradeOffer {
    int64_t cost = 0;
    bool atMaxLevel = false;
};
// From the first upgrade on, each next one replaces the choice when it is strictly cheaper or
// the choice is at its top level; none (-1) when the final choice is at its top level. Equal
// costs keep the earlier one.
int FetchCheapestUpgrade(const std::vector<UpgradeOffer>& upgrades);

// The test settings that pace forced upgrades.
struct ForcedUpgradeSettings {
    int frequency = 1;  // plays without an upgrade before one is pushed
    int type = 1;       // 1: in at most maxTimes scenes; 2: up to level index maxLevels; else always
    int maxTimes = 2;
    int maxLevels = 4;
};
struct ForcedUpgradeState {
    int sessionsWithoutUpgrade = 0;
    int levelIndex = 0;
    int forcedCount = 0;          // scenes a forced upgrade was shown in ("UpgradeForcedCount")
    bool shownThisScene = false;  // already shown since the scene loaded
    int cheapest = -1;            // FetchCheapestUpgrade
    int64_t cost = 0;             // of the cheapest
    int64_t coins = 0;
};
bool ShowsForcedUpgrade(const ForcedUpgradeSettings& s, const ForcedUpgradeState& state);

// The demonstration: `index` weapons fell in this run; one more falls. The floating text reads
// `text` (empty: the template's own "+1"), the bar grows by `barGain`, and `index` becomes
// `nextIndex` (back to 0 after the last weapon, whose text reads "+3").
struct DemoScore {
    int nextIndex = 0;
    int barGain = 1;
    bool lastOfRow = false;
};
DemoScore ScoreFalling(int index, int weaponCount);

}  // namespace sh::game::onboarding
