// The pure rules of the level flow and the hole: level index arithmetic, the range rule, the
// size check, the growth tables, the required power, the timer's face and thresholds, which
// pickups a level shows.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/core/TimerDisplay.h"
#include "game/hole/HoleGrowth.h"
#include "game/hole/HoleRange.h"
#include "game/hole/LevelPickups.h"

namespace sh::game {
namespace {

using H = LevelIndicesHelper;

struct IndexRow {
    int level;
    bool bonus;
    int ordinary;
    int bonusIndex;
};

TEST(LevelIndicesHelper, FirstValuesTable) {
    const IndexRow rows[] = {
        {0, false, 0, -1}, {1, false, 1, -1},   {2, false, 2, -1},  {3, true, 3, 0},
        {4, false, 3, -1}, {5, false, 4, -1},   {6, false, 5, -1},  {7, false, 6, -1},
        {8, true, 7, 1},   {9, false, 7, -1},   {10, false, 8, -1}, {11, false, 9, -1},
        {12, true, 10, 2}, {13, false, 10, -1}, {16, true, 13, 3},  {20, true, 16, 4},
    };
    for (const IndexRow& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(H::IsBonusLevel(r.level), r.bonus);
        EXPECT_EQ(H::GetLevelIndexExcludingBonus(r.level), r.ordinary);
        EXPECT_EQ(H::GetBonusLevelIndex(r.level), r.bonusIndex);
        EXPECT_EQ(H::GetVisibleLevelIndex(r.level), r.level + 1);
    }
}

TEST(LevelIndicesHelper, OrdinaryIndexBackToLevelIndex) {
    const std::pair<int, int> rows[] = {{0, 0}, {3, 4}, {7, 9}, {10, 13}, {13, 17}};
    for (auto [n, i] : rows) EXPECT_EQ(H::GetLevelIndexIncludingBonus(n), i) << n;
    // Every ordinary level maps back to itself.
    for (int i = 0; i < 200; ++i)
        if (!H::IsBonusLevel(i)) {
            EXPECT_EQ(H::GetLevelIndexIncludingBonus(H::GetLevelIndexExcludingBonus(i)), i) << i;
        }
}

TEST(LevelIndicesHelper, NextNonBonusAndMaxLevel) {
    EXPECT_EQ(H::GetNextNonBonusLevelLevelIndexIncludingBonus(2), 4);
    EXPECT_EQ(H::GetNextNonBonusLevelLevelIndexIncludingBonus(7), 9);
    EXPECT_EQ(H::GetNextNonBonusLevelLevelIndexIncludingBonus(3), 4);
    EXPECT_FALSE(H::ExceedsMaxLevel(53, 40));  // ordinary index 40
    EXPECT_TRUE(H::ExceedsMaxLevel(54, 40));   // ordinary index 41
}

TEST(RequiredPower, RoundsHalvesToEven) {
    EXPECT_EQ(LevelManager::RequiredPower(125, 50), 62);
    EXPECT_EQ(LevelManager::RequiredPower(135, 50), 68);
    EXPECT_EQ(LevelManager::RequiredPower(101, 50), 50);
    EXPECT_EQ(LevelManager::RequiredPower(200, 60), 120);
}

TEST(HoleRangeRule, BoundsOnSquaredHorizontalDistance) {
    // World scale 10: hole units are tenths of a metre.
    const HoleRangeRule r = HoleRangeRule::Make({0, 0, 0}, 0, 0.5f, false, 0, 10);
    EXPECT_TRUE(r.Accepts({4.9f, 0, 0}, 1));
    EXPECT_TRUE(r.Accepts({3, -40, 4}, 1));  // height is ignored; 5 m exactly is on the bound
    EXPECT_FALSE(r.Accepts({3.6f, 0, 3.6f}, 1));
    // The slack widens the squared outer bound.
    const HoleRangeRule slack = HoleRangeRule::Make({0, 0, 0}, 0, 0.5f, false, 0.05f, 10);
    EXPECT_TRUE(slack.Accepts({5.4f, 0, 0}, 1));
}

TEST(HoleRangeRule, HeavyWeaponsJustInsideTheRadiusStayMagnetCandidates) {
    // The magnet's ring starts at the swallow radius; weapons of level 6 and up get 0.1 of slack.
    const HoleRangeRule ring = HoleRangeRule::Make({0, 0, 0}, 0.5f, 0.8f, true, 0, 1);
    EXPECT_TRUE(ring.Accepts({0.45f, 0, 0}, 6));
    EXPECT_FALSE(ring.Accepts({0.45f, 0, 0}, 5));
    EXPECT_FALSE(ring.Accepts({0.35f, 0, 0}, 6));
    const HoleRangeRule plain = HoleRangeRule::Make({0, 0, 0}, 0.5f, 0.8f, false, 0, 1);
    EXPECT_FALSE(plain.Accepts({0.45f, 0, 0}, 6));
}

TEST(HoleGrowth, ScaledRequirementTable) {
    const std::vector<int> scaled =
        HoleGrowth::ScaleRequirements({12, 40, 60, 84, 110, 140, 170, 200, 230, 260}, 1.4f);
    EXPECT_EQ(scaled, (std::vector<int>{16, 56, 84, 117, 154, 196, 238, 280, 322, 364}));
}

TEST(HoleGrowth, SizeCheckThresholdRules) {
    const std::vector<int> table = {16, 56, 84};
    struct Row {
        float power;
        int holeLevel;
        float threshold;  // playerHoleSizeUpThreshold
        int pattern;
        bool sizeUp;
        float next;
    };
    const Row rows[] = {
        {56, 2, 300, 0, false, 300},                                 // equal to the threshold: no size-up
        {56.5f, 2, 300, 0, true, 206},                               // from the table: t + 150
        {300, 4, 300, 0, false, 300},  {301, 4, 300, 6, true, 400},  // past the table, pattern 0..6: +100
        {301, 4, 300, 7, true, 310},                                 // pattern 7 on: +10
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.power);
        auto c = HoleGrowth::Check(r.power, r.holeLevel, table, r.threshold, r.pattern);
        EXPECT_EQ(c.sizeUp, r.sizeUp);
        EXPECT_FLOAT_EQ(c.nextThreshold, r.next);
    }
    auto fill = HoleGrowth::Check(70, 2, table, 300, 0);
    EXPECT_FLOAT_EQ(fill.remainder, 14);
    EXPECT_FLOAT_EQ(fill.fill, 0.25f);
    EXPECT_FLOAT_EQ(HoleGrowth::Check(5, 1, {0}, 300, 0).fill, 0);  // a zero threshold never divides
}

TEST(HoleGrowth, PercentBonusesApplyToTheBaseAmount) {
    EXPECT_FLOAT_EQ(HoleGrowth::PowerWithBonuses(10, 20, 10, 5), 13.5f);
    EXPECT_FLOAT_EQ(HoleGrowth::PowerWithBonuses(10, 0, -5, 0), 10);
}

TEST(Timer, Face) {
    EXPECT_EQ(FormatTimer(30), "0:30");
    EXPECT_EQ(FormatTimer(9), "0:09");
    EXPECT_EQ(FormatTimer(75), "1:15");
    EXPECT_EQ(FormatTimer(0), "0:00");
    EXPECT_EQ(FormatTimer(-1), "0:00");
    EXPECT_EQ(FormatFuel(12.25f), "12.2");
}

// Seconds left at which the ticks of a countdown from `total` turn yellow and start pulsing.
std::pair<int, int> ThresholdsOf(int total) {
    bool beeping = false, changed = false;
    int yellow = -1, red = -1;
    for (int t = total; t >= 0; --t) {
        TimerThresholdStep s =
            EvaluateTimerThresholds(static_cast<float>(t), static_cast<float>(total), beeping, changed);
        if (s.turnYellow && yellow < 0) yellow = t;
        if (s.startBeeping && red < 0) red = t;
    }
    return {yellow, red};
}

TEST(Timer, ColourAndPulseThresholds) {
    EXPECT_EQ(ThresholdsOf(30), std::make_pair(18, 9));
    EXPECT_EQ(ThresholdsOf(60), std::make_pair(36, 10));  // red never above 10 s
    // Time given back (a revive, an hourglass) undoes both.
    bool beeping = true, changed = true;
    TimerThresholdStep s = EvaluateTimerThresholds(25, 30, beeping, changed);
    EXPECT_TRUE(s.stopBeeping);
    EXPECT_TRUE(s.restoreGreen);
    EXPECT_FALSE(beeping);
    EXPECT_FALSE(changed);
}

TEST(PickupRules, KeyTrialSkinHourglassesAndLettersEachByTheirOwnRule) {
    using P = PickupRules;
    // Key: chest off, frequency, a key already taken, the key row full.
    EXPECT_FALSE(P::TreasureKeyShown(0, 4, -1, false));
    EXPECT_TRUE(P::TreasureKeyShown(2, 4, -1, false));
    EXPECT_FALSE(P::TreasureKeyShown(2, 5, -1, false));
    EXPECT_TRUE(P::TreasureKeyShown(-1, 5, -1, false));
    EXPECT_FALSE(P::TreasureKeyShown(-1, 5, 1, false));
    EXPECT_FALSE(P::TreasureKeyShown(-1, 5, -1, true));
    // Trial skin: no shop or nothing to try, frequency (0 counts as 1), once per level.
    EXPECT_FALSE(P::TrialSkinShown(false, 1, false, -1, 2));
    EXPECT_TRUE(P::TrialSkinShown(true, 0, true, -1, 7));
    EXPECT_FALSE(P::TrialSkinShown(true, 3, false, -1, 7));
    EXPECT_TRUE(P::TrialSkinShown(true, -1, false, -1, 7));
    EXPECT_FALSE(P::TrialSkinShown(true, 1, true, 1, 7));
    EXPECT_TRUE(P::TrialSkinShown(true, 1, false, 1, 7));
    // Hourglasses: off shows none, on shows the first few.
    EXPECT_EQ(P::HourglassesShown(false, 1, 3), 0);
    EXPECT_EQ(P::HourglassesShown(true, 1, 3), 1);
    EXPECT_EQ(P::HourglassesShown(true, 5, 3), 3);
    // Letters: off, before the starting level, on the interval.
    EXPECT_FALSE(P::LettersShown(false, 0, 0, 5));
    EXPECT_FALSE(P::LettersShown(true, 6, 0, 5));
    EXPECT_TRUE(P::LettersShown(true, 2, 0, 5));
    EXPECT_TRUE(P::LettersShown(true, 2, 3, 5));
    EXPECT_FALSE(P::LettersShown(true, 2, 3, 6));
}

}  // namespace
}  // namespace sh::game
