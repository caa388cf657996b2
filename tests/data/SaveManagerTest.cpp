/*
 * Checks how SaveManager answers reads and saves when a key may sit in the save file, in the
 * preferences store, in both or in neither. LoadInt and LoadString move a preference of the
 * matching type into the save file, the other typed loads leave it where it is, and
 * preference-only keys are not moved. The fixture opens the manager in a fresh directory under a
 * fixed clock. The manager is reached through static calls, so the tests outside the fixture close
 * or open it themselves. Two tests make the save file refuse writes and follow the values until
 * they reach the disk.
 */
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/time/UtcClock.h"
#include "tests/data/TempDir.h"

namespace sh::game {
namespace {

using testing::TempDir;

// 2027-01-01T09:00:00Z in milliseconds since the Unix epoch. LoadDate falls back to the current
// time, so the tests need a known one to compare with.
constexpr int64_t kNowMs = 1798794000000;

// Vectors have no stream operator, so the list gets its own overload. The separator goes before
// every element but the first: {4, 5} gives "[4,5]" and an empty list gives "[]".
std::string Show(const std::vector<int32_t>& list) {
    std::ostringstream out;
    out << '[';
    for (size_t i = 0; i < list.size(); ++i) out << (i ? "," : "") << list[i];
    return out.str() + ']';
}
// For a bool argument this plain function is preferred over the template below, which would print
// 1 or 0.
std::string Show(bool b) {
    return b ? "true" : "false";
}
// Takes the remaining types through their stream operator. A double 0.0 comes out as "0", which is
// the text the LoadDouble row expects.
template <typename T>
std::string Show(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The directory is a member, so it exists before SetUp and is removed only after TearDown has
// closed the stores inside it.
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UtcClock::Inject(kNowMs);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // manager that did not open.
        ASSERT_TRUE(SaveManager::Open(dir.Path()));
    }
    void TearDown() override {
        SaveManager::Close();
        // The injected time is shared by the whole process and would otherwise leak into later
        // tests.
        UtcClock::Reset();
    }
    // These helpers ask SaveManager at every call instead of keeping a reference, because some
    // tests reopen the stores halfway through.
    Preferences& Prefs() { return SaveManager::PreferencesStore(); }
    SaveFile& Save() { return SaveManager::File(); }

    TempDir dir;
};

using Seed = std::variant<std::monostate, int32_t, std::string, std::vector<int32_t>>;

// One row of the table: what both stores hold at the start, the call to make, and what must be
// true afterwards. The rows are filled in by position, so the order of the fields matters. An
// empty Seed, written {}, holds std::monostate and means that the store lacks the key.
struct EdgeCase {
    const char* name;
    Seed pref;  // what the preferences store holds under the key beforehand
    Seed save;  // what the save file holds
    // Returns text whatever the load returns, so rows for ints, dates, lists and bools can share
    // one comparison.
    std::function<std::string(const std::string& key)> call;
    std::string result;
    bool saveHasAfter;
    bool prefHasAfter;
    // Comes last so that a row can leave it out. Only the two rows about preference-only keys need
    // a particular name, since that rule goes by the key.
    const char* key = "x";
};

// The expected flags show whether a call moved the key. A migration ends with saveHasAfter true
// and prefHasAfter false, while a load that ignores the preference leaves both stores as they were
// seeded.
TEST_F(SaveManagerTest, EdgeCases) {
    const std::string now = std::to_string(kNowMs);
    const EdgeCase cases[] = {
        {"LoadInt migrates a preference",
         3,
         {},
         [](auto& k) { return Show(SaveManager::LoadInt(k, 5)); },
         "3",
         true,
         false},
        {"LoadInt of a key in neither store",
         {},
         {},
         [](auto& k) { return Show(SaveManager::LoadInt(k, 5)); },
         "5",
         false,
         false},
        {"LoadInt reads the save file",
         {},
         7,
         [](auto& k) { return Show(SaveManager::LoadInt(k, 5)); },
         "7",
         true,
         false},
        {"LoadInt: the preference replaces the saved value", 3, 7,
         [](auto& k) { return Show(SaveManager::LoadInt(k, 5)); }, "3", true, false},
        {"LoadInt(key) defaults to 0",
         {},
         {},
         [](auto& k) { return Show(SaveManager::LoadInt(k)); },
         "0",
         false,
         false},
        {"LoadString migrates a preference",
         std::string("abc"),
         {},
         [](auto& k) { return SaveManager::LoadString(k, "d"); },
         "abc",
         true,
         false},
        {"LoadString of a key in neither store",
         {},
         {},
         [](auto& k) { return SaveManager::LoadString(k, "d"); },
         "d",
         false,
         false},
        {"LoadInt leaves a text preference where it is",
         std::string("abc"),
         {},
         [](auto& k) { return Show(SaveManager::LoadInt(k, 5)); },
         "5",
         false,
         true},
        {"LoadString leaves an int preference where it is",
         3,
         {},
         [](auto& k) { return SaveManager::LoadString(k, "d"); },
         "d",
         false,
         true},
        {"LoadLong does not migrate",
         3,
         {},
         [](auto& k) { return Show(SaveManager::LoadLong(k, 1)); },
         "1",
         false,
         true},
        {"LoadBool sees a preference-only key as absent",
         1,
         {},
         [](auto& k) { return Show(SaveManager::LoadBool(k)); },
         "false",
         false,
         true},
        {"LoadBool(key, true) likewise",
         0,
         {},
         [](auto& k) { return Show(SaveManager::LoadBool(k, true)); },
         "true",
         false,
         true},
        {"LoadDouble likewise",
         3,
         {},
         [](auto& k) { return Show(SaveManager::LoadDouble(k)); },
         "0",
         false,
         true},
        {"LoadDate likewise gives now",
         3,
         {},
         [](auto& k) { return Show(SaveManager::LoadDate(k)); },
         now,
         false,
         true},
        {"LoadDate of a missing key is now",
         {},
         {},
         [](auto& k) { return Show(SaveManager::LoadDate(k)); },
         now,
         false,
         false},
        {"LoadList ignores its default",
         {},
         {},
         [](auto& k) {
             // A default that differs from the empty list, so the expected "[]" proves that it is
             // not used.
             return Show(SaveManager::LoadList(k, {1, 2}));
         },
         "[]",
         false,
         false},
        {"LoadList returns the saved list",
         {},
         std::vector<int32_t>{4, 5},
         [](auto& k) {
             return Show(SaveManager::LoadList(k, {1, 2}));
         },
         "[4,5]",
         true,
         false},
        {"LoadList(key) of a preference-only key is empty",
         3,
         {},
         [](auto& k) { return Show(SaveManager::LoadList(k)); },
         "[]",
         false,
         true},
        {"KeyExists sees the preferences store",
         3,
         {},
         [](auto& k) { return Show(SaveManager::KeyExists(k)); },
         "true",
         false,
         true},
        {"KeyExists sees the save file",
         {},
         3,
         [](auto& k) { return Show(SaveManager::KeyExists(k)); },
         "true",
         true,
         false},
        {"KeyExists of a key in neither store",
         {},
         {},
         [](auto& k) { return Show(SaveManager::KeyExists(k)); },
         "false",
         false,
         false},
        {"DeleteKey leaves the preferences store alone", 3, 7,
         [](auto& k) {
             // Only the saved 7 goes. The preference 3 stays, and KeyExists looks at both stores,
             // so the key still counts as existing.
             SaveManager::DeleteKey(k);
             return Show(SaveManager::KeyExists(k));
         },
         "true", false, true},
        {"DeleteKey of a saved key",
         {},
         7,
         [](auto& k) {
             // With nothing in the preferences store, removing the saved 7 makes the key disappear
             // altogether.
             SaveManager::DeleteKey(k);
             return Show(SaveManager::KeyExists(k));
         },
         "false",
         false,
         false},
        {"a preference-only key is never migrated",
         4,
         {},
         [](auto& k) { return Show(SaveManager::LoadInt(k, 0)); },
         "0",
         false,
         true,
         "CurrentDay"},
        {"nor read as text",
         std::string("638712345600000000"),
         {},
         [](auto& k) { return SaveManager::LoadString(k, ""); },
         "",
         false,
         true,
         "LastDayPlayed"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Most rows share the key "x", so both stores are cleared of it first. Otherwise a value
        // left by one row would decide the next.
        ASSERT_TRUE(Prefs().DeleteAll());
        // Delete has to report success for an absent key too: on the first row nothing has been
        // saved yet.
        ASSERT_TRUE(Save().Delete(c.key));
        // get_if gives null unless the variant holds exactly that type, so at most one branch per
        // store runs and an empty seed writes nothing. The seeds go straight into the stores,
        // because going through SaveManager could already trigger the behaviour being tested.
        if (auto* i = std::get_if<int32_t>(&c.pref)) {
            ASSERT_TRUE(Prefs().SetInt(c.key, *i));
        }
        if (auto* s = std::get_if<std::string>(&c.pref)) {
            ASSERT_TRUE(Prefs().SetString(c.key, *s));
        }
        if (auto* i = std::get_if<int32_t>(&c.save)) {
            ASSERT_TRUE(Save().SetInt(c.key, *i));
        }
        // Lists are seeded in the save file only; the preferences side has no branch for them.
        if (auto* l = std::get_if<std::vector<int32_t>>(&c.save)) {
            ASSERT_TRUE(Save().SetIntList(c.key, *l));
        }

        // The call must come before the two checks below, since it is what may move the key from
        // one store to the other.
        EXPECT_EQ(c.call(c.key), c.result);
        EXPECT_EQ(Save().Has(c.key), c.saveHasAfter);
        EXPECT_EQ(Prefs().HasKey(c.key), c.prefHasAfter);
    }
}

// A counter the game increases: a fresh one starts at 1, a corrupt one (negative, or at the
// int32 maximum) is clamped with a log line naming the key instead of wrapping round.
TEST_F(SaveManagerTest, SavedCountersIncreaseWithoutOverflowing) {
    // 41 becomes 42 in the ordinary case. -7 gives 1, the same as a fresh counter, and the int32
    // maximum ends at kMaxSavedCount + 1 instead of overflowing.
    const struct {
        std::optional<int32_t> saved;
        int32_t next;
        bool logged;
    } cases[] = {
        {std::nullopt, 1, false},
        {41, 42, false},
        {-7, 1, true},
        {std::numeric_limits<int32_t>::max(), kMaxSavedCount + 1, true},
    };
    for (const auto& c : cases) {
        // All rows use one key, so the previous count has to go. The row without a saved value
        // depends on finding nothing.
        SaveManager::DeleteKey("UnlockPlays");
        if (c.saved) SaveManager::SaveInt("UnlockPlays", *c.saved);
        // A new capture for each row, begun after the seeding. With a shared one, the message
        // logged for -7 would also satisfy the check for the int32 maximum.
        LogCapture log;
        EXPECT_EQ(IncrementSavedCount("UnlockPlays"), c.next);
        // The returned count must also be the stored one, so that the next increment continues
        // from it.
        EXPECT_EQ(SaveManager::LoadInt("UnlockPlays", 0), c.next);
        EXPECT_EQ(log.Contains("\"UnlockPlays\""), c.logged) << c.next;
    }
}

TEST_F(SaveManagerTest, AMigratedValueLandsInTheSaveFileOnceAndForAll) {
    ASSERT_TRUE(Prefs().SetInt("RevivesOwned", 3));
    ASSERT_TRUE(Prefs().SetString("DAILY_SPIN_TIME_KEY", "638712345600000000"));
    EXPECT_EQ(SaveManager::LoadInt("RevivesOwned", 0), 3);
    EXPECT_EQ(SaveManager::LoadString("DAILY_SPIN_TIME_KEY", ""), "638712345600000000");
    // The type survives the move: the digits in the second value stay text and are not turned into
    // a number.
    EXPECT_EQ(Save().TypeOf("RevivesOwned"), SaveValueType::Int);
    EXPECT_EQ(Save().TypeOf("DAILY_SPIN_TIME_KEY"), SaveValueType::Text);

    // A preference left behind would replace the saved value at the next read and bring back 3.
    // Reading 2 therefore shows that the preference is really gone.
    SaveManager::SaveInt("RevivesOwned", 2);
    EXPECT_EQ(SaveManager::LoadInt("RevivesOwned", 0), 2);

    // And it is still there after the app restarts.
    ASSERT_TRUE(SaveManager::Open(dir.Path()));
    EXPECT_EQ(SaveManager::LoadInt("RevivesOwned", 0), 2);
    EXPECT_FALSE(SaveManager::PreferencesStore().HasKey("RevivesOwned"));
}

// Migration has to write first and delete the preference second. Here the write is made to fail,
// and the player's 250 must neither be lost nor read as 0.
TEST_F(SaveManagerTest, AMigrationWhoseWriteFailsKeepsThePreferenceAndReturnsItsValue) {
    ASSERT_TRUE(Prefs().SetInt("coinsLegacy", 250));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Save().Path().c_str(), &other), SQLITE_OK);
    // A second connection takes SQLite's write lock, so the write made by SaveManager is refused
    // while this transaction stays open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        // The value comes back although it could not be saved. The default is 0, so 250 can only
        // come from the preference.
        EXPECT_EQ(SaveManager::LoadInt("coinsLegacy", 0), 250);
        EXPECT_TRUE(log.Contains("could not migrate")) << log.Text();
    }
    EXPECT_TRUE(Prefs().HasKey("coinsLegacy"));
    // Releases the lock. It has to happen before the next LoadInt, or that migration would fail as
    // well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Next read the write goes through and the migration completes.
    EXPECT_EQ(SaveManager::LoadInt("coinsLegacy", 0), 250);
    EXPECT_FALSE(Prefs().HasKey("coinsLegacy"));
    // Reads the save file directly, to show that the value itself arrived and not merely that the
    // preference vanished.
    EXPECT_EQ(Save().GetInt("coinsLegacy", 0), 250);
}

TEST_F(SaveManagerTest, PreferenceOnlyKeysStayInThePreferencesStore) {
    for (const char* key :
         {"RotatePowerUpInChest", "LastDayPlayed", "CurrentDay", "LastDateTime", "RetentionDay",
          "PlayerBoughtAtLeast1IAP", "StarterPackIsBought", "SecondOfferPackBought",
          "SecondOfferPackShownForTheFirstTime", "WORD_HUNT_CurrentWord", "WORD_HUNT_CurrentWordIndex",
          "WORD_HUNT_MissingLetters", "WORD_HUNT_CurrentRewardIndex", "WORD_HUNT_HasClaimedAnyReward",
          "WORD_HUNT_TimeSpentOnWordHunt", "LetterCollectedLevel_17"}) {
        EXPECT_TRUE(SaveManager::IsPreferenceOnlyKey(key)) << key;
    }
    // Near misses that must not match: "WORD_HUNT" lacks the underscore and what follows it, and
    // "currentday" differs from "CurrentDay" only in case.
    for (const char* key : {"level", "RevivesOwned", "DAILY_SPIN_TIME_KEY", "WORD_HUNT", "currentday"}) {
        EXPECT_FALSE(SaveManager::IsPreferenceOnlyKey(key)) << key;
    }

    // The owners keep their state in the preferences store while the game uses the save file
    // around them, even one that asks for the same key through SaveManager by mistake.
    ASSERT_TRUE(Prefs().SetInt("CurrentDay", 6));
    ASSERT_TRUE(Prefs().SetString("WORD_HUNT_CurrentWord", "SWORD"));
    ASSERT_TRUE(Prefs().SetInt("LetterCollectedLevel_4", 1));
    SaveManager::SaveInt("level", 9);
    SaveManager::LoadInt("level", 0);
    SaveManager::LoadString("StarData", "{}");
    {
        // Starts after the ordinary traffic above, so the count covers just the three loads below,
        // with one warning for each.
        LogCapture log;
        // The stored 6 is not handed out: a preference-only key reads as the caller's default.
        EXPECT_EQ(SaveManager::LoadInt("CurrentDay", 0), 0);
        EXPECT_EQ(SaveManager::LoadString("WORD_HUNT_CurrentWord", ""), "");
        EXPECT_EQ(SaveManager::LoadInt("LetterCollectedLevel_4", 0), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 3) << log.Text();
    }
    EXPECT_EQ(Prefs().GetInt("CurrentDay"), 6);
    EXPECT_EQ(Prefs().GetString("WORD_HUNT_CurrentWord"), "SWORD");
    EXPECT_EQ(Prefs().GetInt("LetterCollectedLevel_4"), 1);
    // A refused load must not leave a copy of the key in the save file either.
    EXPECT_FALSE(Save().Has("CurrentDay"));
    EXPECT_FALSE(Save().Has("WORD_HUNT_CurrentWord"));
}

TEST_F(SaveManagerTest, SavesPersistAcrossAnAppRestart) {
    EXPECT_TRUE(SaveManager::SaveInt("level", 12));
    // 2 to the power of 40 does not fit in 32 bits, so a value cut down to an int on the way would
    // show up.
    EXPECT_TRUE(SaveManager::SaveLong("coins", 1LL << 40));
    EXPECT_TRUE(SaveManager::SaveDouble("d", 2.5));
    EXPECT_TRUE(SaveManager::SaveBool("b", true));
    EXPECT_TRUE(SaveManager::SaveString("StarData", "{\"stars\":[1]}"));
    // Set 1.5 seconds before the injected time, so a LoadDate that fell back to the current time
    // would not pass.
    EXPECT_TRUE(SaveManager::SaveDate("GameLaunchTime", kNowMs - 1500));
    EXPECT_TRUE(SaveManager::SaveList("owned", {2, 3}));
    EXPECT_TRUE(SaveManager::SaveImage("pic", {1, 2, 3}));
    // Closing and reopening on the same directory stands in for the restart. The loads below use
    // defaults that differ from the saved values, so a lost key is noticed.
    SaveManager::Close();
    EXPECT_FALSE(SaveManager::IsOpen());
    ASSERT_TRUE(SaveManager::Open(dir.Path()));
    EXPECT_EQ(SaveManager::LoadInt("level"), 12);
    EXPECT_EQ(SaveManager::LoadLong("coins", 0), 1LL << 40);
    EXPECT_EQ(SaveManager::LoadDouble("d"), 2.5);
    EXPECT_TRUE(SaveManager::LoadBool("b"));
    EXPECT_EQ(SaveManager::LoadString("StarData", ""), "{\"stars\":[1]}");
    EXPECT_EQ(SaveManager::LoadDate("GameLaunchTime"), kNowMs - 1500);
    EXPECT_EQ(SaveManager::LoadList("owned"), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(SaveManager::LoadImage("pic"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(SaveManagerClosed, ReadsGiveDefaultsAndSavesReportFailure) {
    // This test has no fixture, so it closes the manager itself and does not depend on what ran
    // before.
    SaveManager::Close();
    LogCapture log;
    EXPECT_EQ(SaveManager::LoadInt("level", 4), 4);
    EXPECT_FALSE(SaveManager::KeyExists("level"));
    EXPECT_FALSE(SaveManager::SaveInt("level", 5));
    EXPECT_TRUE(log.Contains("not open"));
}

}  // namespace
}  // namespace sh::game

namespace sh::game {
namespace {

// A save file that refuses writes (here a directory stands where it belongs): play goes on
// from memory, the player is told once, and the values reach the file once it can be written.
TEST(SaveManagerFailingStore, RefusedSavesLiveInMemoryUntilTheStoreAcceptsThem) {
    sh::testing::TempDir dir;
    // SQLite cannot open a directory as a database, so the store fails from the start without any
    // change to file permissions.
    std::filesystem::create_directory(dir.File(SaveFile::kFileName));
    LogCapture log;
    EXPECT_FALSE(SaveManager::Open(dir.Path()));
    int told = 0;
    // The listener holds a reference to the local counter and must be removed before this test
    // returns.
    SaveManager::SetProgressLossListener([&told] { ++told; });

    // False means that the value did not reach the file. It is still kept in memory, as the loads
    // below show.
    EXPECT_FALSE(SaveManager::SaveInt("level", 7));
    EXPECT_FALSE(SaveManager::SaveString("CoinsOwned", "250"));
    // A second refused save of the same key replaces the kept 7, so the later value is the one
    // that must reach the file.
    EXPECT_FALSE(SaveManager::SaveInt("level", 8));
    EXPECT_FALSE(SaveManager::DeleteKey("LevelAttempts"));
    EXPECT_EQ(SaveManager::LoadInt("level", 1), 8) << "the next level must come from memory";
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", "0"), "250");
    EXPECT_TRUE(SaveManager::KeyExists("level"));
    EXPECT_FALSE(SaveManager::KeyExists("LevelAttempts"));
    EXPECT_EQ(SaveManager::LoadInt("CoinsOwned", -1), -1) << "a kept value of another type reads as the default";
    // Four operations were refused, yet the listener ran once.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(SaveManager::HasUnsavedValues());
    // The directory is still in the way, so a retry must fail and keep the values.
    EXPECT_FALSE(SaveManager::RetryUnsaved());

    // Removes the empty directory, which frees the path for a real file.
    std::filesystem::remove(dir.File(SaveFile::kFileName));
    EXPECT_TRUE(SaveManager::RetryUnsaved());
    EXPECT_FALSE(SaveManager::HasUnsavedValues());
    // Detaches the lambda while the counter it refers to is still alive.
    SaveManager::SetProgressLossListener(nullptr);
    SaveManager::Close();

    // Opens the file without SaveManager, so the values can only come from the disk and not from
    // its memory.
    SaveFile reopened(dir.File(SaveFile::kFileName));
    EXPECT_EQ(reopened.GetInt("level", 0), 8);
    EXPECT_EQ(reopened.GetText("CoinsOwned", ""), "250");
}

}  // namespace
}  // namespace sh::game
