/*
 * Keeps the game's persistent values in a save file, backed by a preferences store that older
 * values are moved out of and by an in-memory list of writes the file refused. The functions share
 * one Stores object, which Open fills and Close resets. A save or delete first retries what was
 * refused earlier, then tries the file, and on failure keeps the change in memory. Typed loads ask
 * that memory first, so the game sees its latest values even while the file refuses them.
 */
#include "game/services/SaveManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/time/UtcClock.h"
#include "game/services/UnsavedValues.h"

namespace sh::game {

namespace {

// Holds the state behind the static SaveManager calls. Both store pointers start with
// default-constructed objects and Close puts such objects back, so File() and PreferencesStore()
// can dereference them before Open and after Close.
struct Stores {
    std::unique_ptr<SaveFile> save = std::make_unique<SaveFile>();
    std::unique_ptr<Preferences> prefs = std::make_unique<Preferences>();
    bool open = false;
    std::string dataDir;
    UnsavedValues unsaved;
    // Set by the first refusal; cleared by Close, or when a retry has written everything kept,
    // after which a new failure is reported again.
    bool lossReported = false;
    // Counts refused saves and deletes together, and starts again from 0 at a reopen attempt.
    int refusedSinceReopen = 0;
    int reopenEvery = 16;  // doubles after each reopen that did not help
    // Close leaves this in place, so a listener stays registered across Open calls until its owner
    // replaces it.
    std::function<void()> onLoss;
};

// A store that refuses writes is reopened after 16 refused saves, then after twice as many
// each time that did not help, up to this many.
constexpr int kMaxReopenEvery = 1024;

// The function-local static is built on first use, so a call made during static initialisation
// already finds valid stores.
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
    // An empty result tells the caller to go on to the save file: nothing was there to move, the
    // key was left alone, or the move succeeded. A value comes back only when the write failed,
    // because the save file cannot answer then.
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
    // Writes straight to the file instead of through Store, since a failed value still has its
    // copy in the preferences. A value the save file already holds under this key is not looked at
    // first.
    if (!write(*State().save, value)) {
        Log::Error("SaveManager: could not migrate \"", key,
                   "\" into the save file; it stays in the preferences");
        return value;
    }
    prefs.DeleteKey(key);
    return std::nullopt;
}

// Replaces the SaveFile object, so references taken from File() earlier are no longer valid. After
// Close there is no directory to reopen, and the closed store stays as it is.
void ReopenSaveFile() {
    Stores& s = State();
    if (!s.open || s.dataDir.empty()) return;
    s.save = std::make_unique<SaveFile>((std::filesystem::path(s.dataDir) / SaveFile::kFileName).string());
}

bool Retry(bool reopenNow);

void ReportLoss(std::string_view key) {
    Stores& s = State();
    if (s.lossReported) return;
    // Set before the listener runs, so a listener that saves something itself cannot cause a
    // second report.
    s.lossReported = true;
    Log::Error("SaveManager: \"", key, "\" could not be saved to ",
               s.save->Path().empty() ? std::string("(no save file)") : s.save->Path(),
               "; progress is kept in memory and saving is retried, but it will be lost at exit "
               "unless the save file accepts writes again");
    if (s.onLoss) s.onLoss();
}

// Every save goes through here: the values refused earlier are retried first, then this one;
// a refused value is kept in memory.
bool Store(std::string_view key, SaveValueType type, SaveValue value) {
    Stores& s = State();
    // Older values go first, before the new one is tried.
    if (!s.unsaved.Empty()) Retry(false);
    if (WriteSaveValue(*s.save, key, type, value)) {
        // Drops an older refused value of the same key; left in the list, it would hide the new
        // one from reads and overwrite it at a later retry.
        s.unsaved.Erase(key);
        return true;
    }
    s.unsaved.Put(key, type, std::move(value));
    ++s.refusedSinceReopen;
    ReportLoss(key);
    return false;
}

// Writes the values kept in memory. A store that cannot be written at all is reopened first
// (on saves only after a growing number of refusals, so a dead disk is not hammered).
bool Retry(bool reopenNow) {
    Stores& s = State();
    if (s.unsaved.Empty()) return true;
    // A store that is writable but refused single values skips the reopen and goes straight to the
    // flush.
    if (!s.save->IsWritable()) {
        // With reopenEvery at 16, sixteen refusals make the next save try a reopen. If that does
        // not help, the count restarts at 0 and the wait becomes 32, then 64, up to 1024.
        // RetryUnsaved passes true and does not wait.
        if (!reopenNow && s.refusedSinceReopen < s.reopenEvery) return false;
        s.refusedSinceReopen = 0;
        ReopenSaveFile();
        if (!s.save->IsWritable()) {
            s.reopenEvery = std::min(s.reopenEvery * 2, kMaxReopenEvery);
            return false;
        }
        // The next outage starts with the short wait again.
        s.reopenEvery = 16;
    }
    // When something is still left over, lossReported stays set, so the same outage is not
    // announced twice.
    if (!s.unsaved.FlushInto(*s.save)) return false;
    Log::Info("SaveManager: the save file accepts writes again; everything kept in memory is saved");
    s.lossReported = false;
    return true;
}

const UnsavedValues::Entry* Unsaved(std::string_view key) {
    return State().unsaved.Find(key);
}

}  // namespace

bool SaveManager::HasUnsavedValues() {
    return !State().unsaved.Empty();
}

bool SaveManager::RetryUnsaved() {
    return Retry(true);
}

void SaveManager::SetProgressLossListener(std::function<void()> listener) {
    State().onLoss = std::move(listener);
}

bool SaveManager::Open(const std::string& dataDir) {
    // Closing first lets go of the old stores before new ones open, possibly on the same files. It
    // also empties the list of refused values, so call RetryUnsaved beforehand if they should get
    // one more try.
    Close();
    Stores& s = State();
    EnsureDataDirectory(dataDir);
    const std::filesystem::path dir(dataDir);
    s.save = std::make_unique<SaveFile>((dir / SaveFile::kFileName).string());
    s.prefs = std::make_unique<Preferences>((dir / Preferences::kFileName).string());
    // Set even when a store turns out not to be writable, because ReopenSaveFile does nothing
    // unless the manager counts as open.
    s.open = true;
    s.dataDir = dataDir;
    return s.save->IsWritable() && s.prefs->IsWritable();
}

void SaveManager::Close() {
    Stores& s = State();
    s.save = std::make_unique<SaveFile>();
    s.prefs = std::make_unique<Preferences>();
    s.open = false;
    s.dataDir.clear();
    s.unsaved.Clear();
    s.lossReported = false;
    s.refusedSinceReopen = 0;
    s.reopenEvery = 16;
}

bool SaveManager::IsOpen() {
    return State().open;
}
// The reference holds until the next Open, Close or reopen, and a save can trigger a reopen; fetch
// it again instead of storing it.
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
    // A refused delete hides the file's value, but a preference with the same key still counts,
    // since DeleteKey does not touch that store.
    if (const auto* u = Unsaved(key)) return !u->deleted || PreferencesStore().HasKey(key);
    return File().Has(key) || PreferencesStore().HasKey(key);
}

// A value kept in memory after a refused save answers before the file does: `fallback` when it
// was a delete or has another type than asked, else the value.
template <typename T>
std::optional<T> FromUnsaved(std::string_view key, std::initializer_list<SaveValueType> types, T fallback) {
    // No result means nothing is kept in memory and the caller must look further; `fallback` is a
    // final answer that stops the search.
    const auto* u = Unsaved(key);
    if (!u) return std::nullopt;
    if (u->deleted || std::find(types.begin(), types.end(), u->type) == types.end()) return fallback;
    // SaveInt widened the value from int32_t, so narrowing it back loses nothing.
    if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(std::get<int64_t>(u->value));
    else return std::get<T>(u->value);
}

int32_t SaveManager::LoadInt(std::string_view key, int32_t defaultValue) {
    // Memory is asked before Migrate runs, so an older preference cannot win over a newer refused
    // save.
    if (auto v = FromUnsaved<int32_t>(key, {SaveValueType::Int}, defaultValue)) return *v;
    const auto unmoved = Migrate<int32_t>(
        key, PrefValueType::Int, [&](Preferences& p) { return p.GetInt(key, 0); },
        [&](SaveFile& f, int32_t v) { return f.SetInt(key, v); });
    if (unmoved) return *unmoved;
    return File().GetInt(key, defaultValue);
}

std::string SaveManager::LoadString(std::string_view key, std::string_view defaultValue) {
    if (auto v = FromUnsaved<std::string>(key, {SaveValueType::Text}, std::string(defaultValue)))
        return std::move(*v);
    auto unmoved = Migrate<std::string>(
        key, PrefValueType::Text, [&](Preferences& p) { return p.GetString(key, ""); },
        [&](SaveFile& f, const std::string& v) { return f.SetText(key, v); });
    if (unmoved) return std::move(*unmoved);
    return File().GetText(key, defaultValue);
}

int64_t SaveManager::LoadLong(std::string_view key, int64_t defaultValue) {
    if (auto v = FromUnsaved<int64_t>(key, {SaveValueType::Long}, defaultValue)) return *v;
    return File().GetLong(key, defaultValue);
}

// A key only in the preferences store "exists" but has no save-file value: these read it as absent.
bool SaveManager::LoadBool(std::string_view key, bool defaultValue) {
    if (auto v = FromUnsaved<bool>(key, {SaveValueType::Bool}, defaultValue)) return *v;
    return File().GetBool(key, defaultValue);
}
double SaveManager::LoadDouble(std::string_view key) {
    if (auto v = FromUnsaved<double>(key, {SaveValueType::Double}, 0.0)) return *v;
    return File().GetDouble(key, 0.0);
}
int64_t SaveManager::LoadDate(std::string_view key) {
    // The fallback is the time of this call, so two reads of an absent key can give different
    // dates.
    if (auto v = FromUnsaved<int64_t>(key, {SaveValueType::DateTime}, UtcClock::NowMs())) return *v;
    return File().GetDateTime(key, UtcClock::NowMs());
}

std::vector<int32_t> SaveManager::LoadList(std::string_view key,
                                           const std::vector<int32_t>& /*defaultValue*/) {
    return LoadList(key);
}
std::vector<int32_t> SaveManager::LoadList(std::string_view key) {
    if (auto v = FromUnsaved<std::vector<int32_t>>(key, {SaveValueType::IntList}, {})) return std::move(*v);
    return File().GetIntList(key, {});
}
std::vector<uint8_t> SaveManager::LoadImage(std::string_view key) {
    if (auto v = FromUnsaved<std::vector<uint8_t>>(key, {SaveValueType::Image}, {})) return std::move(*v);
    return File().GetImage(key, {});
}

bool SaveManager::SaveInt(std::string_view key, int32_t value) {
    // Widened because Int entries are held as int64_t, which is what FromUnsaved takes out again.
    return Store(key, SaveValueType::Int, int64_t{value});
}
bool SaveManager::SaveLong(std::string_view key, int64_t value) {
    return Store(key, SaveValueType::Long, value);
}
bool SaveManager::SaveDouble(std::string_view key, double value) {
    return Store(key, SaveValueType::Double, value);
}
bool SaveManager::SaveBool(std::string_view key, bool value) {
    return Store(key, SaveValueType::Bool, value);
}
bool SaveManager::SaveString(std::string_view key, std::string_view value) {
    // Copies the text, because a refused value may outlive the caller's view.
    return Store(key, SaveValueType::Text, std::string(value));
}
bool SaveManager::SaveDate(std::string_view key, int64_t unixMs) {
    // Dates and longs are both int64_t and differ by type tag alone: a date kept in memory reads
    // as the default through LoadLong.
    return Store(key, SaveValueType::DateTime, unixMs);
}
bool SaveManager::SaveList(std::string_view key, const std::vector<int32_t>& value) {
    return Store(key, SaveValueType::IntList, value);
}
bool SaveManager::SaveImage(std::string_view key, const std::vector<uint8_t>& bytes) {
    return Store(key, SaveValueType::Image, bytes);
}

bool SaveManager::DeleteKey(std::string_view key) {
    Stores& s = State();
    if (!s.unsaved.Empty()) Retry(false);
    if (File().Delete(key)) {
        s.unsaved.Erase(key);
        return true;
    }
    // Keeps a marker instead of just forgetting the key; without it, reads would find the old
    // value still in the file.
    s.unsaved.PutDeleted(key);
    ++s.refusedSinceReopen;
    ReportLoss(key);
    return false;
}

}  // namespace sh::game
