/*
 * Loads and stores the wheel's progress through SaveManager, one key per value, with no copy held
 * here. The loaders check what they read, and two of them write a repaired value back so that
 * later loads find it in order. Data in older forms is consumed as it is read, which makes those
 * reads one-time steps.
 */
#include "game/fortunewheel/WheelSaveData.h"

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

namespace sh::game::wheel {

bool LoadHasSpin() {
    return SaveManager::LoadBool(KEY_HAS_SPIN, false);
}

void SaveHasSpin(bool value) {
    SaveManager::SaveBool(KEY_HAS_SPIN, value);
}

SpinSources LoadSpinSource() {
    const int saved = SaveManager::LoadInt(SPIN_SOURCE_KEY, 0);
    if (const auto source = SpinSourceFromSaved(saved)) return *source;
    Log::Warning("[FortuneWheel] saved spin source ", saved, " is not one the wheel knows; it counts as a video spin");
    SaveSpinSource(SpinSources::RV);
    return SpinSources::RV;
}

void SaveSpinSource(SpinSources source) {
    SaveManager::SaveInt(SPIN_SOURCE_KEY, static_cast<int>(source));
}

int LoadSpinsCount() {
    return LoadIntInRange(KEY_SPINS_COUNT, 0, 0, kMaxSavedCount);
}

void SaveSpinsCount(int count) {
    SaveManager::SaveInt(KEY_SPINS_COUNT, count);
}

// The key goes whatever it held, so a second call returns false. The caller must record a true
// result itself or the waiting spin is lost.
bool TakeLegacyRvSpin() {
    if (!SaveManager::KeyExists(KEY_UNLOCKED_SPIN_BY_RV)) return false;
    const bool waiting = SaveManager::LoadBool(KEY_UNLOCKED_SPIN_BY_RV, false);
    SaveManager::DeleteKey(KEY_UNLOCKED_SPIN_BY_RV);
    return waiting;
}

int64_t LoadLastDailySpin(std::string_view key, int64_t nowMs) {
    // An older copy in the preferences store moves over, unless the save file has its own.
    if (Preferences& prefs = SaveManager::PreferencesStore(); prefs.HasKey(key)) {
        const std::string ticks = prefs.GetString(key, "");
        // Removed even if the text is unreadable or the save file already has a date, so the move
        // is tried only once.
        prefs.DeleteKey(key);
        if (!SaveManager::KeyExists(key)) {
            if (const auto ms = TicksTextToUnixMs(ticks)) {
                SaveManager::SaveDate(key, *ms);
                Log::Info("[FortuneWheel] last daily spin moved from the preferences store into the save file");
            } else {
                Log::Warning("[FortuneWheel] last daily spin \"", ticks,
                             "\" in the preferences store is not a time; the daily spin is due");
            }
        }
    }
    // Read after the move above, so a date just carried over counts in this same call. Zero lies
    // far more than a day back, which makes the spin due.
    const int64_t saved = SaveManager::KeyExists(key) ? LoadDateInRange(key) : 0;  // 0: never taken
    bool corrected = false;
    const int64_t usable = UsableLastDailySpin(saved, nowMs, corrected);
    if (corrected) {
        Log::Warning("[FortuneWheel] the last daily spin lies in the future (the clock went back?); the day is "
                     "counted from now");
        // Without saving it back, each load would start the day again from its own `nowMs`, and
        // the wait would not run down while the stored time was still ahead.
        SaveLastDailySpin(key, usable);
    }
    return usable;
}

void SaveLastDailySpin(std::string_view key, int64_t ms) {
    SaveManager::SaveDate(key, ms);
}

void ClearLastDailySpin(std::string_view key) {
    SaveManager::DeleteKey(key);
}

}  // namespace sh::game::wheel
