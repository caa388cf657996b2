/*
 * Pure decisions on plain values, without scene or save access; OnboardingManager and Tutorial
 * gather the input and act on the result.
 */
#include "game/onboarding/OnboardingRules.h"

namespace sh::game::onboarding {

bool IsOnboardingDone(int stepsTaken, int upgradeCount) {
    return stepsTaken >= upgradeCount;
}

int FetchCheapestUpgrade(const std::vector<UpgradeOffer>& upgrades) {
    if (upgrades.empty()) return -1;
    int choice = 0;
    for (int i = 1; i < static_cast<int>(upgrades.size()); ++i)
        if (upgrades[i].cost < upgrades[choice].cost || upgrades[choice].atMaxLevel) choice = i;
    return upgrades[choice].atMaxLevel ? -1 : choice;
}

bool ShowsForcedUpgrade(const ForcedUpgradeSettings& s, const ForcedUpgradeState& st) {
    if (st.sessionsWithoutUpgrade < s.frequency) return false;
    bool typeHolds = true;
    if (s.type == 2)
        typeHolds = st.levelIndex <= s.maxLevels;
    else if (s.type == 1)
        typeHolds = st.forcedCount < s.maxTimes || st.shownThisScene;
    if (!typeHolds || st.cheapest < 0) return false;
    return st.cost <= st.coins;
}

DemoScore ScoreFalling(int index, int weaponCount) {
    const int fallen = index + 1;
    // With three weapons, indexes 0, 1 and 2 gain 1, 1 and 3, and the index returns to 0.
    if (fallen >= weaponCount) return {0, 3, true};
    return {fallen, 1, false};
}

}  // namespace sh::game::onboarding
