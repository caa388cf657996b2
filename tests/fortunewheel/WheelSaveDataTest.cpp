// The wheel's saved state read back with its fallbacks: corrupt values, the older forms an
// earlier build wrote, and a clock set back after the daily spin.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "game/fortunewheel/WheelSaveData.h"
#include "game/services/SaveManager.h"

namespace sh::game {
namespace {

using namespace wheel;

class WheelSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-wheel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(SaveManager::Open(dir_));
    }
    void TearDown() override {
        SaveManager::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

constexpr int64_t kT = 1798794000000;  // 2027-01-01T09:00:00Z

TEST_F(WheelSave, FreshInstallHasTheDailySpinDueAndNothingCounted) {
    EXPECT_FALSE(LoadHasSpin());
    EXPECT_EQ(LoadSpinSource(), SpinSources::Daily);
    EXPECT_EQ(LoadSpinsCount(), 0);
    EXPECT_EQ(LoadLastDailySpin(kDailySpinTimeKey, kT), 0);
    EXPECT_TRUE(DailySpinDue(LoadLastDailySpin(kDailySpinTimeKey, kT), kT));
}

TEST_F(WheelSave, CorruptValuesFallBackWithoutCostingASpin) {
    struct Case {
        int savedSource;
        SpinSources read;
    };
    for (const Case& c : {Case{0, SpinSources::Daily}, Case{2, SpinSources::LevelComplete}, Case{9, SpinSources::RV},
                          Case{-3, SpinSources::RV}}) {
        SaveManager::SaveInt(SPIN_SOURCE_KEY, c.savedSource);
        LogCapture log;
        EXPECT_EQ(LoadSpinSource(), c.read) << c.savedSource;
        EXPECT_EQ(log.Contains("is not one the wheel knows"), c.savedSource < 0 || c.savedSource > 2);
        EXPECT_EQ(SaveManager::LoadInt(SPIN_SOURCE_KEY, -1), static_cast<int>(c.read));  // saved back
    }
    SaveManager::SaveInt(KEY_SPINS_COUNT, -12);
    EXPECT_EQ(LoadSpinsCount(), 0);
    SaveManager::SaveInt(KEY_SPINS_COUNT, 2147483647);
    EXPECT_LT(LoadSpinsCount(), 2147483647);  // room left to count the next spin
}

TEST_F(WheelSave, TheOlderVideoSpinIsReadOnceAndDeleted) {
    EXPECT_FALSE(TakeLegacyRvSpin());
    SaveManager::SaveBool(KEY_UNLOCKED_SPIN_BY_RV, true);
    EXPECT_TRUE(TakeLegacyRvSpin());
    EXPECT_FALSE(SaveManager::KeyExists(KEY_UNLOCKED_SPIN_BY_RV));
    EXPECT_FALSE(TakeLegacyRvSpin());
    SaveManager::SaveBool(KEY_UNLOCKED_SPIN_BY_RV, false);
    EXPECT_FALSE(TakeLegacyRvSpin());
    EXPECT_FALSE(SaveManager::KeyExists(KEY_UNLOCKED_SPIN_BY_RV));
}

TEST_F(WheelSave, TheOlderTickCountCopyMovesIntoTheSaveFile) {
    // 2026-12-31T09:00:00Z as ticks: a day before kT.
    const int64_t dayBefore = kT - kDayMs;
    const int64_t ticks = dayBefore * 10000 + 621355968000000000LL;
    SaveManager::PreferencesStore().SetString(kDailySpinTimeKey, std::to_string(ticks));
    EXPECT_EQ(LoadLastDailySpin(kDailySpinTimeKey, kT - 1000), dayBefore);
    EXPECT_FALSE(SaveManager::PreferencesStore().HasKey(kDailySpinTimeKey));
    EXPECT_EQ(SaveManager::LoadDate(kDailySpinTimeKey), dayBefore);

    // Text that is no time: the spin is due, and the text goes.
    SaveManager::DeleteKey(kDailySpinTimeKey);
    SaveManager::PreferencesStore().SetString(kDailySpinTimeKey, "yesterday");
    LogCapture log;
    EXPECT_EQ(LoadLastDailySpin(kDailySpinTimeKey, kT), 0);
    EXPECT_TRUE(log.Contains("is not a time"));
    EXPECT_FALSE(SaveManager::PreferencesStore().HasKey(kDailySpinTimeKey));
}

TEST_F(WheelSave, AClockSetBackNeitherGivesASpinNorLocksTheWheelForLong) {
    struct Case {
        int64_t back;  // how far the clock goes back after the daily spin
    };
    for (const Case& c : {Case{3600000}, Case{30 * kDayMs}, Case{365 * kDayMs}}) {
        SaveLastDailySpin(kDailySpinTimeKey, kT);
        const int64_t now = kT - c.back;
        LogCapture log;
        const int64_t last = LoadLastDailySpin(kDailySpinTimeKey, now);
        EXPECT_TRUE(log.Contains("lies in the future"));
        EXPECT_FALSE(DailySpinDue(last, now));
        EXPECT_EQ(RemainingMs(last, now), kDayMs);  // one day from now, not the time set back plus a day
        // Saved back: a later launch on the set-back clock counts from the same moment.
        EXPECT_EQ(LoadLastDailySpin(kDailySpinTimeKey, now + 1000), now);
        EXPECT_TRUE(DailySpinDue(LoadLastDailySpin(kDailySpinTimeKey, now + kDayMs), now + kDayMs));
    }
    // A far-future value (corrupt) is read the same way.
    SaveManager::SaveDate(kDailySpinTimeKey, 253402300799999);
    EXPECT_EQ(LoadLastDailySpin(kDailySpinTimeKey, kT), kT);
}

}  // namespace
}  // namespace sh::game
