#pragma once
// The arithmetic of the finish sequence and the end of a level, as pure code: the finale's
// multiplier on the end screen, the coins it pays, the percent reports, the names items are
// reported under, the weapon buttons a level needs and when the skip button shows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game::finish {

// The multiplier rounded to one decimal, halves to even (1.25 -> 1.2, 1.35 -> 1.4).
float PercentCompleted(float multiplier);
// percentCompleted x reward, rounded to a whole number with halves to even.
int64_t CoinsFor(float percentCompleted, int reward);

// Whole percent of the required power reached, clamped to 0..100. A level that requires no
// power (a bonus level) reports 100.
int PercentReached(float power, int required);
// The truncated percent (not clamped) reported with the level's end; 100 without a target.
int PercentReachedTruncated(float power, int required);

// The goal of the level: with the star system at least one star, otherwise the power.
bool GoalMissed(bool starSystem, int stars, float power, int required);
// The revive offer after the banner: ordinary level, out of time, no revive yet, goal missed.
bool OffersRevive(bool bonusLevel, bool timeup, bool revivedAlready, bool goalMissed);

enum class BannerText { Own, WellDone, OutOfFuel };
BannerText BannerFor(bool timeup, bool goalReached, bool fuelVariant);

// Placed copies carry the 7-character suffix "(Clone)" on the template's name; it is dropped.
std::string ItemReportName(std::string_view objectName);

// Weapon button i is shown when i is listed; the per-kind tables get `tableSize` entries.
struct AvailableWeapons {
    std::vector<int> indices;  // weapon level - 1, in order of first appearance
    int tableSize = 0;         // largest index + 1; 0 for a level without weapons
};
AvailableWeapons DetermineAvailableWeapons(const std::vector<int>& weaponLevels);

bool SkipButtonShown(bool testOn, int levelIndex, int startingLevel, int attempts, int startingAttempt);

// What one swallowed weapon adds to the level's earnings.
struct SwallowedCoins {
    int bonusScore = 0;
    int collectibleCoinsValue = 0;
};
int64_t LevelEarnings(const std::vector<SwallowedCoins>& swallowed, bool bonusLevel);

// The level events of the finish and the end of a level ({n} visual level, {a} attempts).
std::string PercentCompletedEvent(int n, int a, int percent);
std::string TimeSpentEvent(std::string_view counter, int n, int a);  // "Moving", "Idle", "NotStarted"
std::string ItemsLeftEvent(int n, int a, std::string_view name);
std::string ItemsEatenEvent(int n, int a, std::string_view name);
std::string SkipButtonEvent(int n, int a);
std::string LevelAttemptEvent(int n, int a);
std::string ReviveEvent(int n, int a);
// With the saga map: a level replayed from the map, and the stars a level's end earned.
std::string SagaMapReplayEvent(int n);
std::string SagaMapStarsEvent(int n);

// The attribution milestones of a completed level.
bool IsAttributionLevel(int visualLevel);

}  // namespace sh::game::finish
