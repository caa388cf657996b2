#pragma once
// The end screen's decisions as plain code: the reward multiplier's sweep over its zones and
// the value under the hand, the coins a claim pays, when the super variant is offered, the
// banner texts and the runner multiplier's count-up steps.

#include <cstdint>
#include <string>
#include <vector>

namespace sh::game::endscreen {

// The hand heads for `wayPoint`; `count` counts forward steps of this sweep; `dir` is +1
// forward, -1 back, 0 before the first step (counts as forward).
struct Sweep {
    int wayPoint = 0;
    int count = 0;
    int dir = 0;
};

// The step taken when the hand reaches its waypoint: 0 -> last -> 0 -> last ...
void StepSweep(Sweep& s, int wayPointCount);

// The multiplier of the zone the hand is crossing; 1 when the arrays do not reach.
float RewardValue(const Sweep& s, const std::vector<float>& clockwise, const std::vector<float>& counterClockwise);

// A served zone list made safe: the wrong length, a negative or a non-finite value gives the
// fallback (and `ok` false) so the screen never pays from a broken table.
std::vector<float> SanitizeZones(const std::vector<float>& served, size_t wayPointCount,
                                 const std::vector<float>& fallback, bool* ok = nullptr);

// multiplier x base, truncated towards zero, clamped to the 32-bit range the wallet's
// reward line holds (a huge multiplier or base cannot wrap negative).
int64_t MultipliedCoins(float multiplier, int64_t baseCoins);

// The first super rule: every `frequency`-th multiplier screen; 0 never.
bool SuperByCount(int64_t superMultiplierCount, int frequency);
// The second super rule, for players who have not watched a normal multiplier video.
bool SuperByLevel(int normalRVsWatched, int visualLevel, int startingLevel, int levelInterval, int attempts,
                  int startingAttempt);

// The win variant's banner: "LEVEL {n}\nCOMPLETE!" for a won ordinary level, else "WELL DONE!".
std::string WinBanner(int levelNumber, bool isWin, bool isBonusLevel);
// The same in the player's language: `levelComplete` ("LevelComplete", "{0}" for the level)
// and `wellDone` ("WellDone"); an empty word, or a level line without its "{0}", gives the
// English banner.
std::string WinBanner(int levelNumber, bool isWin, bool isBonusLevel, const std::string& levelComplete,
                      const std::string& wellDone);
inline constexpr const char* kRetryBanner = "TRY AGAIN!";
inline constexpr const char* kBonusLevelLine = "BONUS LEVEL";

// Tenths the runner multiplier's count-up adds: round-half-to-even(m x 10 - 10), never below 0.
int MultiplierCrossed(float runnerMultiplier);

}  // namespace sh::game::endscreen
