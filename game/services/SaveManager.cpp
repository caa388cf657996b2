#include "game/services/SaveManager.h"

#include <array>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/time/UtcClock.h"

namespace sh::game {

namespace {

struct Stores {
    std::unique_ptr<SaveFile> save = std::make_unique<SaveFile>();
    std::unique_ptr<Preferences> prefs = std::make_unique<Preferences>();
    bool open = false;
};

Stores& State() {
    static Stores stores;
    return stores;
}

constexpr std::array<std::string_view, 15> kPreferenceOnlyKeys = {
    "RotatePowerUpInChest",
    "LastDayPlayed",
    "CurrentDay",
    "LastDateTime",
    "RetentionDay",
    "PlayerBoughtAtLeast1IAP",
    "StarterPackIsBought",
    "SecondOfferPackBought",
    "SecondOfferPackShownForTheFirstTime",
    "WORD_HUNT_CurrentWord",
    "WORD_HUNT_CurrentWordIndex",
    "WORD_HUNT_MissingLetters",
    "WORD_HUNT_CurrentRewardIndex",
    "WORD_HUNT_HasClaimedAnyReward",
    "WORD_HUNT_TimeSpentOnWordHunt",
};
constexpr std::string_view kPreferenceOnlyPrefix = "LetterCollectedLevel_";

// Moves `key` from the preferences store into the save file when the store holds it with
// the asked type. The preference is deleted only once the save file holds the value, so a
// failed write loses nothing; the value read is returned either way.
template <typename T, typename Read, typename Write>
std::optional<T> Migrate(std::string_view key, sh::PrefValueType asked, Read read, Write write) {
    Preferences& prefs = *State().prefs;
    if (!prefs.HasKey(key)) return std::nullopt;
    if (SaveManager::IsPreferenceOnlyKey(key)) {
        Log::Warning("SaveManager: \"", key,
                     "\" belongs to the preferences store; read it there (not migrated)");
        return std::nullopt;
    }
    const auto type = prefs.TypeOf(key);
    if (type != asked) {
        Log::Warning("SaveManager: \"", key, "\" in the preferences store is not a ",
                     sh::PrefValueTypeName(asked), "; left there, not migrated");
        return std::nullopt;
    }
    T value = read(prefs);
    if (!write(*State().save, value)) {
        Log::Error("SaveManager: could not migrate \"", key,
                   "\" into the save file; it stays in the preferences");
        return value;
    }
    prefs.DeleteKey(key);
    return std::nullopt;
}

}  // namespace

bool SaveManager::Open(const std::string& dataDir) {
    Close();
    Stores& s = State();
    EnsureDataDirectory(dataDir);
    const std::filesystem::path dir(dataDir);
    s.save = std::make_unique<SaveFile>((dir / SaveFile::kFileName).string());
    s.prefs = std::make_unique<Preferences>((dir / Preferences::kFileName).string());
    s.open = true;
    return s.save->IsWritable() && s.prefs->IsWritable();
}

void SaveManager::Close() {
    Stores& s = State();
    s.save = std::make_unique<SaveFile>();
    s.prefs = std::make_unique<Preferences>();
    s.open = false;
}

bool SaveManager::IsOpen() {
    return State().open;
}
SaveFile& SaveManager::File() {
    return *State().save;
}
Preferences& SaveManager::PreferencesStore() {
    return *State().prefs;
}

bool SaveManager::IsPreferenceOnlyKey(std::string_view key) {
    if (key.starts_with(kPreferenceOnlyPrefix)) return true;
    return std::find(kPreferenceOnlyKeys.begin(), kPreferenceOnlyKeys.end(), key) !=
           kPreferenceOnlyKeys.end();
}

bool SaveManager::KeyExists(std::string_view key) {
    return File().Has(key) || PreferencesStore().HasKey(key);
}

int32_t SaveManager::LoadInt(std::string_view key, int32_t defaultValue) {
    const auto unmoved = Migrate<int32_t>(
        key, PrefValueType::Int, [&](Preferences& p) { return p.GetInt(key, 0); },
        [&](SaveFile& f, int32_t v) { return f.SetInt(key, v); });
    if (unmoved) return *unmoved;
    return File().GetInt(key, defaultValue);
}

std::string SaveManager::LoadString(std::string_view key, std::string_view defaultValue) {
    auto unmoved = Migrate<std::string>(
        key, PrefValueType::Text, [&](Preferences& p) { return p.GetString(key, ""); },
        [&](SaveFile& f, const std::string& v) { return f.SetText(key, v); });
    if (unmoved) return std::move(*unmoved);
    return File().GetText(key, defaultValue);
}

int64_t SaveManager::LoadLong(std::string_view key, int64_t defaultValue) {
    return File().GetLong(key, defaultValue);
}

// A key only in the preferences store "exists" but has no save-file value: these read it as absent.
bool SaveManager::LoadBool(std::string_view key, bool defaultValue) {
    return File().GetBool(key, defaultValue);
}
double SaveManager::LoadDouble(std::string_view key) {
    return File().GetDouble(key, 0.0);
}
int64_t SaveManager::LoadDate(std::string_view key) {
    return File().GetDateTime(key, UtcClock::NowMs());
}

std::vector<int32_t> SaveManager::LoadList(std::string_view key,
                                           const std::vector<int32_t>& /*defaultValue*/) {
    return File().GetIntList(key, {});
}
std::vector<int32_t> SaveManager::LoadList(std::string_view key) {
    return File().GetIntList(key, {});
}
std::vector<uint8_t> SaveManager::LoadImage(std::string_view key) {
    return File().GetImage(key, {});
}

bool SaveManager::SaveInt(std::string_view key, int32_t value) {
    return File().SetInt(key, value);
}
bool SaveManager::SaveLong(std::string_view key, int64_t value) {
    return File().SetLong(key, value);
}
bool SaveManager::SaveDouble(std::string_view key, double value) {
    return File().SetDouble(key, value);
}
bool SaveManager::SaveBool(std::string_view key, bool value) {
    return File().SetBool(key, value);
}
bool SaveManager::SaveString(std::string_view key, std::string_view value) {
    return File().SetText(key, value);
}
bool SaveManager::SaveDate(std::string_view key, int64_t unixMs) {
    return File().SetDateTime(key, unixMs);
}
bool SaveManager::SaveList(std::string_view key, const std::vector<int32_t>& value) {
    return File().SetIntList(key, value);
}
bool SaveManager::SaveImage(std::string_view key, const std::vector<uint8_t>& bytes) {
    return File().SetImage(key, bytes);
}

bool SaveManager::DeleteKey(std::string_view key) {
    return File().Delete(key);
}

}  // namespace sh::game
