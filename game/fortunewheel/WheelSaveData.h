#pragma once
// The wheel's saved state, read with its fallbacks: whether a spin waits and where it came
// from, how many spins were made, and when the last daily spin was taken. Values written by
// earlier builds are moved over on first read; a corrupt value is logged and replaced by one
// that costs the player nothing (a waiting spin stays waiting).

#include <cstdint>
#include <string_view>

#include "game/fortunewheel/WheelRules.h"

namespace sh::game::wheel {

constexpr const char* KEY_HAS_SPIN = "FORTUNE_WHEEL_HAS_SPIN";
constexpr const char* SPIN_SOURCE_KEY = "FORTUNE_WHEEL_SPIN_SOURCE";
constexpr const char* KEY_SPINS_COUNT = "FORTUNE_WHEEL_SPINS_COUNT";
constexpr const char* KEY_UNLOCKED_SPIN_BY_RV = "FORTUNE_WHEEL_UNLOCKED_SPIN_BY_WATCHING_RV";
// Where the last daily spin time is kept (the scene's DAILY_SPIN_TIME_KEY).
constexpr const char* kDailySpinTimeKey = "FORTUNE_WHEEL_DAILY_SPIN_TIME";

bool LoadHasSpin();
void SaveHasSpin(bool value);
// The waiting spin's source; a value outside the list is logged and read (and saved) as RV,
// which keeps the spin and leaves the daily timer alone.
SpinSources LoadSpinSource();
void SaveSpinSource(SpinSources source);
int LoadSpinsCount();
void SaveSpinsCount(int count);

// The older form of a video spin: read once and deleted; true when it held a waiting spin.
bool TakeLegacyRvSpin();

// The last daily spin (ms since the Unix epoch): the Unix epoch when never taken (so the first
// daily spin is due at once), an older tick-count copy in the preferences store moved over,
// and a time in the future counted from `nowMs` instead (logged and saved back).
int64_t LoadLastDailySpin(std::string_view key, int64_t nowMs);
void SaveLastDailySpin(std::string_view key, int64_t ms);
// Forgets it: the daily spin is due again.
void ClearLastDailySpin(std::string_view key);

}  // namespace sh::game::wheel
