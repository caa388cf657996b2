#pragma once
// The one place the game reads and writes persistent values: static operations over the
// save file, opened by the app at start-up on its data directory. Values an earlier build
// kept in the preferences store move into the save file the first time LoadInt or
// LoadString reads them; nothing else migrates.
//
// Preference-only keys. These live in the preferences store for good and are read and
// written there directly (PreferencesStore()), never through this class, because a
// LoadInt/LoadString migration would move them out from under their owners:
//   "RotatePowerUpInChest" (chest room),
//   "LastDayPlayed", "CurrentDay", "LastDateTime", "RetentionDay" (ad pacing),
//   "PlayerBoughtAtLeast1IAP", "StarterPackIsBought", "SecondOfferPackBought",
//   "SecondOfferPackShownForTheFirstTime" (store),
//   "WORD_HUNT_CurrentWord", "WORD_HUNT_CurrentWordIndex", "WORD_HUNT_MissingLetters",
//   "WORD_HUNT_CurrentRewardIndex", "WORD_HUNT_HasClaimedAnyReward",
//   "WORD_HUNT_TimeSpentOnWordHunt" and every "LetterCollectedLevel_..." (word hunt).
// As a guard, LoadInt/LoadString never migrate these keys (they log a warning instead).
//
// Saves return false, with a log line, when the value did not reach the file; the game may
// ignore that and go on: the value is kept in memory (later reads see it) and every later
// save first retries the oldest value kept, so progress plays forward and reaches the file as
// soon as it accepts writes again. Dates are ms since the Unix epoch, UTC.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sh {
class SaveFile;
class Preferences;
}  // namespace sh

namespace sh::game {

class SaveManager {
public:
    // Opens "save.db" and "prefs.db" in `dataDir` (created if missing), closing any earlier
    // pair first. True when both can be written; otherwise the game still runs on whatever
    // could be opened.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen();

    static sh::SaveFile& File();
    // The platform store, for the preference-only keys above.
    static sh::Preferences& PreferencesStore();
    static bool IsPreferenceOnlyKey(std::string_view key);

    static bool KeyExists(std::string_view key);

    static int32_t LoadInt(std::string_view key, int32_t defaultValue = 0);
    static std::string LoadString(std::string_view key, std::string_view defaultValue);
    static int64_t LoadLong(std::string_view key, int64_t defaultValue);
    static bool LoadBool(std::string_view key, bool defaultValue = false);
    static double LoadDouble(std::string_view key);
    // The current UTC time when the key is absent.
    static int64_t LoadDate(std::string_view key);
    // The default list is not used: an absent key gives a new empty list.
    static std::vector<int32_t> LoadList(std::string_view key, const std::vector<int32_t>& defaultValue);
    static std::vector<int32_t> LoadList(std::string_view key);
    static std::vector<uint8_t> LoadImage(std::string_view key);

    static bool SaveInt(std::string_view key, int32_t value);
    static bool SaveLong(std::string_view key, int64_t value);
    static bool SaveDouble(std::string_view key, double value);
    static bool SaveBool(std::string_view key, bool value);
    static bool SaveString(std::string_view key, std::string_view value);
    static bool SaveDate(std::string_view key, int64_t unixMs);
    static bool SaveList(std::string_view key, const std::vector<int32_t>& value);
    static bool SaveImage(std::string_view key, const std::vector<uint8_t>& bytes);

    // Removes the key from the save file only; the preferences store is not touched.
    static bool DeleteKey(std::string_view key);

    // True while some value lives only in memory because the save file refused it.
    static bool HasUnsavedValues();
    // Writes the values kept in memory again, reopening the store first when it could not be
    // written; true when nothing is left unsaved.
    static bool RetryUnsaved();
    // Runs once per Open, the first time a value cannot be saved (the game tells the player).
    static void SetProgressLossListener(std::function<void()> listener);
};

}  // namespace sh::game
