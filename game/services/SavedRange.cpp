/*
 * Brings saved numbers back into a range given by the caller and logs a warning when it has to
 * change one.
 */
#include "game/services/SavedRange.h"

#include "engine/core/Log.h"
#include "game/services/SaveManager.h"

namespace sh::game {

namespace {
template <typename T>
T Clamp(std::string_view key, T value, T lo, T hi) {
    // Both ends belong to the range and lo must not exceed hi: in 0..100, -5 becomes 0 and 250
    // becomes 100.
    if (value >= lo && value <= hi) return value;
    const T kept = value < lo ? lo : hi;
    Log::Warning("saved \"", key, "\" = ", value, " is outside ", lo, "..", hi, "; using ", kept);
    return kept;
}
}  // namespace

int32_t ClampSaved(std::string_view key, int32_t value, int32_t lo, int32_t hi) {
    return Clamp(key, value, lo, hi);
}
int64_t ClampSaved(std::string_view key, int64_t value, int64_t lo, int64_t hi) {
    return Clamp(key, value, lo, hi);
}

int32_t LoadIntInRange(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi) {
    const int32_t saved = SaveManager::LoadInt(key, defaultValue);
    // An out-of-range default is clamped too, but the KeyExists test keeps it from being saved
    // under an absent key.
    const int32_t kept = Clamp(key, saved, lo, hi);
    // The corrected value replaces the bad one, so it is logged once, not on every read.
    if (kept != saved && SaveManager::KeyExists(key)) SaveManager::SaveInt(key, kept);
    return kept;
}

int32_t IncrementSavedCount(std::string_view key) {
    // At the limit this gives 1000000001, which still fits an int32_t; the next read clamps it to
    // 1000000000, so the count stops growing there.
    const int32_t next = LoadIntInRange(key, 0, 0, kMaxSavedCount) + 1;
    SaveManager::SaveInt(key, next);
    return next;
}

int64_t LoadDateInRange(std::string_view key) {
    // The clamped date is not saved back, so a bad one is logged at each read.
    return Clamp(key, SaveManager::LoadDate(key), int64_t{0}, kMaxSavedDateMs);
}

}  // namespace sh::game
