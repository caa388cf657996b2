#pragma once
// The star table as plain data and the rules over it: how many stars a share of the level's
// power earns, the look-ups the menus make, the saved JSON form and the reconciliation that
// fills the table up to the highest unlocked level.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game::stars {

struct StarInfo {
    bool isUnlocked = false;
    int starsEarned = 0;  // best result, 0-3
    int starsRequiredToPlayNextLevel = 0;
};

// One entry per level index, bonus levels included.
struct LevelStars {
    std::vector<StarInfo> starInfo;
};

inline constexpr int kMaxStars = 3;
// What GetStarsRequiredForLevel answers for a level the table does not reach.
inline constexpr int kUnknownStarsRequired = 999;

// The stars a play holds once the hole's power reaches `totalPower` of `powerRequired`:
// never fewer than `current` (stars are not taken back). A level that requires no power
// counts as fully collected.
int StarsForPower(float totalPower, float powerRequired, const std::array<int, 3>& percentForStars, int current);

// Zero-based level index; 0 beyond the table, the last entry when `level` equals the count.
int GetCollectedStarsInLevel(const LevelStars& t, int level);
// `level` counts from 1; level 0 and below is never unlocked.
bool IsLevelUnlocked(const LevelStars& t, int level);
// `level` counts from 1; returns whether an entry changed.
bool UnlockLevel(LevelStars& t, int level);
// `level` counts from 1; the first level needs no stars, a level beyond the table needs 999.
int GetStarsRequiredForLevel(const LevelStars& t, int level);
int GetAllCollectedStars(const LevelStars& t);

std::string StarTableToJson(const LevelStars& t);
// Parses the saved form. False (and `out` untouched) for malformed text, a missing or
// non-list "starInfo", or an empty list (an empty table is no saved progress). Star counts
// outside 0-3 are clamped.
bool ParseStarTable(std::string_view text, LevelStars& out);

// The reconciliation of the table with the player's progress, `maxUnlocked` being the
// highest unlocked level index (0 on the first launch). `starsWereOn` is the saved
// "StarEnabled": when stars were off while the player progressed, every passed level gets
// three stars. Returns whether entries had to be appended (the saga map then re-checks its
// locks). An empty table first gets one fresh entry.
bool ReconcileStarTable(LevelStars& t, int maxUnlocked, bool starsWereOn);

}  // namespace sh::game::stars
