/*
 * Answers the questions that come up when a level ends: the rounded multiplier and its coins,
 * progress, missed goals, revive offers, banners, usable weapons and event names. The functions
 * share no mutable state and depend only on their arguments. GoalMissed yields the kind of flag
 * OffersRevive takes, and several event builders share LevelAttempt so that their level and
 * attempt parts agree.
 */
#include "game/finish/FinishRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sh::game::finish {

// Rounds to one decimal, with ties going to the even tenth: 1.25 becomes 12.5, then 12, then 1.2.
float PercentCompleted(float multiplier) {
    const float tenths = multiplier * 10.0f;
    return std::nearbyint(tenths) / 10.0f;
}

// Ties go to the even coin here too: 1.5 x 3 = 4.5 pays 4.
int64_t CoinsFor(float percentCompleted, int reward) {
    const float coins = percentCompleted * static_cast<float>(reward);
    return static_cast<int64_t>(std::nearbyint(coins));
}

// A requirement of 0 or less counts as met, which also avoids dividing by zero. The fraction is
// cut, not rounded, so 199 of 200 shows 99 rather than 100.
int PercentReached(float power, int required) {
    if (required <= 0) return 100;
    const float p = power / static_cast<float>(required) * 100.0f;
    return std::clamp(static_cast<int>(p), 0, 100);
}

// Unlike PercentReached this has no clamp: 300 of 200 gives 150.
int PercentReachedTruncated(float power, int required) {
    if (required <= 0) return 100;
    return static_cast<int>(power / static_cast<float>(required) * 100.0f);
}

// With stars on, power is ignored and one star is enough; without them, power equal to the
// requirement meets the goal.
bool GoalMissed(bool starSystem, int stars, float power, int required) {
    return starSystem ? stars < 1 : power < static_cast<float>(required);
}

bool OffersRevive(bool bonusLevel, bool timeup, bool revivedAlready, bool goalMissed) {
    return !bonusLevel && timeup && !revivedAlready && goalMissed;
}

BannerText BannerFor(bool timeup, bool goalReached, bool fuelVariant) {
    // Without a time-out the banner is WellDone even if the goal was not reached.
    if (!timeup || goalReached) return BannerText::WellDone;
    return fuelVariant ? BannerText::OutOfFuel : BannerText::Own;
}

std::string ItemReportName(std::string_view objectName) {
    // The engine names a placed copy "<template>(Clone)"; the level's own objects carry their
    // template's name, which must not lose its tail ("ShotgunShell" is not "Shotg").
    constexpr std::string_view kSuffix = "(Clone)";
    // The strict size test keeps a name that is nothing but "(Clone)", so the report name does not
    // become empty. Only one suffix is removed.
    if (objectName.size() > kSuffix.size() && objectName.ends_with(kSuffix)) objectName.remove_suffix(kSuffix.size());
    return std::string(objectName);
}

// Turns levels counted from 1 into indices without duplicates, in order of first appearance,
// skipping levels below 1. Levels 3, 1, 3, 0 add indices 2 and 0, and tableSize becomes at least 3
// so that index 2 fits.
AvailableWeapons DetermineAvailableWeapons(const std::vector<int>& weaponLevels) {
    AvailableWeapons out;
    for (int level : weaponLevels) {
        const int index = level - 1;
        if (index < 0) continue;
        if (std::find(out.indices.begin(), out.indices.end(), index) == out.indices.end())
            out.indices.push_back(index);
        out.tableSize = std::max(out.tableSize, index + 1);
    }
    return out;
}

bool SkipButtonShown(bool testOn, int levelIndex, int startingLevel, int attempts, int startingAttempt) {
    // startingLevel counts from 1 and levelIndex from 0: a start of 5 shows the button from index
    // 4 on.
    return testOn && levelIndex >= startingLevel - 1 && attempts >= startingAttempt;
}

int64_t LevelEarnings(const std::vector<SwallowedCoins>& swallowed, bool bonusLevel) {
    int64_t sum = 0;
    for (const SwallowedCoins& s : swallowed) sum += bonusLevel ? s.bonusScore : s.collectibleCoinsValue;
    return sum;
}

namespace {
// Level 3, attempt 2 gives "Level_3:Attempt_2". The word is a parameter because the item events
// spell it differently.
std::string LevelAttempt(int n, int a, std::string_view attemptWord) {
    return "Level_" + std::to_string(n) + ":" + std::string(attemptWord) + std::to_string(a);
}
}  // namespace

std::string PercentCompletedEvent(int n, int a, int percent) {
    return "Gameplay:" + LevelAttempt(n, a, "Attempt_") + ":PercentCompleted_" + std::to_string(percent);
}
std::string TimeSpentEvent(std::string_view counter, int n, int a) {
    // `counter` is joined straight onto "TimeSpent" with no separator.
    return "Gameplay:TimeSpent" + std::string(counter) + ":" + LevelAttempt(n, a, "Attempt_");
}
// The item reports have always been sent with this spelling; dashboards group by it.
std::string ItemsLeftEvent(int n, int a, std::string_view name) {
    return "Gameplay:ItemsLeft:" + LevelAttempt(n, a, "Attemp_") + ":" + std::string(name);
}
std::string ItemsEatenEvent(int n, int a, std::string_view name) {
    return "Gameplay:ItemsEaten:" + LevelAttempt(n, a, "Attemp_") + ":" + std::string(name);
}
std::string SkipButtonEvent(int n, int a) {
    return "EOL:SkipButtonUsed:" + LevelAttempt(n, a, "Attempt_");
}
// This form has its own separators, "Level:3_Attempt:2", and ReviveEvent extends it to
// "Level:3_Attempt:2_Revive:".
std::string LevelAttemptEvent(int n, int a) {
    return "Level:" + std::to_string(n) + "_Attempt:" + std::to_string(a);
}
std::string ReviveEvent(int n, int a) {
    return LevelAttemptEvent(n, a) + "_Revive:";
}
std::string SagaMapReplayEvent(int n) {
    return "SagaMap:LevelReplayed:Level_" + std::to_string(n);
}
std::string SagaMapStarsEvent(int n) {
    return "SagaMap:AverageStarsEarned:Level_" + std::to_string(n);
}

// Only the listed levels match: 100 and 130 do, 110 does not.
bool IsAttributionLevel(int visualLevel) {
    static constexpr std::array<int, 20> kLevels = {5,  10,  20,  30,  40,  50,  60,  70,  80,  90,
                                                    100, 130, 160, 190, 250, 300, 400, 500, 600, 700};
    return std::find(kLevels.begin(), kLevels.end(), visualLevel) != kLevels.end();
}

}  // namespace sh::game::finish
