#pragma once
// Saved numbers are read through these where the game counts with them: a value outside the
// range the game can work with (a level of -5, coins at the int64 minimum, a counter at the
// int32 maximum that is about to be increased) is clamped into it with a log line naming the
// key, so no later arithmetic overflows and what can be kept is kept.

#include <cstdint>
#include <string_view>

namespace sh::game {

// Level indices go up to this many (far past any layout; played as random repeats).
constexpr int32_t kMaxSavedLevel = 1000000;
// Counters the game increases (sessions, attempts) stay below this, so +1 cannot overflow.
constexpr int32_t kMaxSavedCount = 1000000000;
// A wallet balance is never read below -kMaxSavedDebt.
constexpr int64_t kMaxSavedDebt = 1000000000000000;
// Dates are ms since the Unix epoch up to the end of year 9999.
constexpr int64_t kMaxSavedDateMs = 253402300799999;

int32_t ClampSaved(std::string_view key, int32_t value, int32_t lo, int32_t hi);
int64_t ClampSaved(std::string_view key, int64_t value, int64_t lo, int64_t hi);

// SaveManager::LoadInt / LoadDate, clamped; a clamped int is saved back.
int32_t LoadIntInRange(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi);
int64_t LoadDateInRange(std::string_view key);
// Adds 1 to a saved counter (default 0), read in 0..kMaxSavedCount first, and returns the new
// count: a corrupt count is logged and clamped rather than overflowing.
int32_t IncrementSavedCount(std::string_view key);

}  // namespace sh::game
