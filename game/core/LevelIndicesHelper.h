#pragma once
// Level index arithmetic. The level index counts every level, bonus levels included; bonus
// levels sit at index 3 and at every index above 4 divisible by 4. The ordinary index counts
// ordinary levels only.

namespace sh::game {

struct LevelIndicesHelper {
    // The highest level index the game plays; a saved index above it is corrupt. Far beyond
    // any real player, and far enough from the int limit that index arithmetic cannot overflow.
    static constexpr int kMaxLevelIndex = 999999;
    // A saved level index made safe to play: below 0 is 0, above the cap is the cap.
    static int Sanitize(int levelIndex);
    static int GetVisibleLevelIndex(int levelIndex) { return levelIndex + 1; }
    static bool IsBonusLevel(int levelIndex);
    // -1 for an ordinary level; otherwise the bonus level's position among bonus levels.
    static int GetBonusLevelIndex(int levelIndex);
    // For a bonus level: the ordinary index of the next ordinary level.
    static int GetLevelIndexExcludingBonus(int levelIndex);
    static int GetLevelIndexIncludingBonus(int ordinaryIndex);
    static bool ExceedsMaxLevel(int levelIndex, int maxLevelIndex);
    static int GetNextNonBonusLevelLevelIndexIncludingBonus(int levelIndex);
};

}  // namespace sh::game
