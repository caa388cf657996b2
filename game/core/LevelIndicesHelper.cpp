/*
 * Converts between the index that counts every level and the one that skips bonus levels, by
 * arithmetic alone; the formulas have the spacing in IsBonusLevel built in, so a change there must
 * reach them too.
 */
#include "game/core/LevelIndicesHelper.h"

#include "engine/core/Log.h"

namespace sh::game {

int LevelIndicesHelper::Sanitize(int i) {
    if (i >= 0 && i <= kMaxLevelIndex) return i;
    const int safe = i < 0 ? 0 : kMaxLevelIndex;
    Log::Error("saved level index ", i, " is out of range; playing level index ", safe);
    return safe;
}

bool LevelIndicesHelper::IsBonusLevel(int i) {
    return i == 3 || (i > 4 && i % 4 == 0);
}

int LevelIndicesHelper::GetBonusLevelIndex(int i) {
    if (!IsBonusLevel(i)) return -1;
    return i == 3 ? 0 : i / 4 - 1;
}

int LevelIndicesHelper::GetLevelIndexExcludingBonus(int i) {
    // Takes off the bonus levels passed so far: 13 loses three (3, 8 and 12) and gives 10.
    if (i > 8) return i - ((i - 5) / 4 + 1);
    if (i > 3) return i - 1;
    return i;
}

int LevelIndicesHelper::GetLevelIndexIncludingBonus(int n) {
    if (n <= 0) return n;
    // Starting at -1 makes level 0 ordinary 0; asking for 3 skips bonus level 3 and returns 4.
    int ordinary = -1;
    int i = 0;
    for (;; ++i) {
        if (!IsBonusLevel(i)) ++ordinary;
        if (ordinary == n) return i;
    }
}

bool LevelIndicesHelper::ExceedsMaxLevel(int i, int maxLevelIndex) {
    return GetLevelIndexExcludingBonus(i) > maxLevelIndex;
}

int LevelIndicesHelper::GetNextNonBonusLevelLevelIndexIncludingBonus(int i) {
    constexpr int kTries = 11;
    int candidate = i + 1;
    for (int t = 0; t < kTries; ++t, ++candidate)
        if (!IsBonusLevel(candidate)) return candidate;
    Log::Error("Error getting next non-bonus level after level ", i, ".");
    return candidate;
}

}  // namespace sh::game
