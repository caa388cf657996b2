// The star system over a real save: the best result survives a replay, an empty or corrupt
// saved table starts fresh, and with stars off nothing is written but the switch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/services/SaveManager.h"
#include "game/stars/StarSystem.h"

namespace sh::game {
namespace {

// Gives each test its own save directory. SaveManager is used through static calls, so StarSystem
// objects made one after another meet only through what was saved there.
class StarSave : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
        // path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "sinkhole-stars-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(SaveManager::Open(dir_));
    }
    void TearDown() override {
        // Closed before the directory goes, so the save is not in use while its files are removed.
        // The error code keeps a failed removal from throwing out of the teardown.
        SaveManager::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // One play of `level` reaching `percent` of the required power, ended by a completed level.
    static int Play(int level, int maxUnlocked, float percent) {
        StarSystem s;
        // The values are, in order: stars enabled, the thresholds, the highest unlocked level, the
        // level played, and whether it is a bonus level.
        s.Init({true, {30, 60, 100}, maxUnlocked, level, false});
        s.OnPowerAdded(percent, 100);
        // The table entry is touched only for a better result, and SaveStarData then writes the
        // table out. Calling it unconditionally would put a weaker replay at risk of replacing the
        // best one.
        if (s.HasImprovedScore()) s.SaveCurrentLevelStars();
        s.SaveStarData();
        // The stars of this play, not the saved best: a replay at 45 percent returns 1 even when 3
        // are saved.
        return s.GetCollectedStars();
    }
    // The table as the next scene finds it.
    static std::unique_ptr<StarSystem> Loaded(int level, int maxUnlocked) {
        auto s = std::make_unique<StarSystem>();
        s->Init({true, {30, 60, 100}, maxUnlocked, level, false});
        return s;
    }
    std::string dir_;
};

TEST_F(StarSave, TheBestResultIsKeptAndStarsLightOneByOne) {
    StarSystem s;
    std::vector<int> lit;
    // Subscribed before any power arrives, so no star is missed. The jump from 45 to 100 passes
    // two thresholds in one call and still reports 2 and 3 separately.
    s.onStarEarned.Subscribe([&](int n) { lit.push_back(n); });
    s.Init({true, {30, 60, 100}, 0, 0, false});
    s.OnPowerAdded(45, 100);
    EXPECT_EQ(s.GetCollectedStars(), 1);
    s.OnPowerAdded(100, 100);
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(Play(2, 2, 100), 3);
    EXPECT_EQ(Play(2, 2, 45), 1);
    auto after = Loaded(2, 2);
    EXPECT_EQ(after->GetCollectedStarsInLevel(2), 3) << "a weaker replay keeps the saved stars";
    EXPECT_EQ(after->GetPreviouslyOwnedStars(), 3);
    // The fallback is false, so true can only come from the save.
    EXPECT_TRUE(SaveManager::LoadBool(StarSystem::KEY_STAR_ENABLED, false));
}

TEST_F(StarSave, EmptyOrCorruptSavedTablesStartFresh) {
    for (const char* saved : {R"({"starInfo":[]})", "not json"}) {
        SCOPED_TRACE(saved);
        SaveManager::SaveString(StarSystem::KEY_STAR_DATA, saved);
        SaveManager::SaveBool(StarSystem::KEY_STAR_ENABLED, true);
        auto s = Loaded(0, 0);
        ASSERT_EQ(s->levelStars.starInfo.size(), 1u);
        EXPECT_EQ(s->GetAllCollectedStars(), 0);
        // The fresh table has to be usable as well: a play at 60 percent earns two stars, and the
        // next load finds them.
        EXPECT_EQ(Play(0, 0, 60), 2);
        EXPECT_EQ(Loaded(0, 0)->GetCollectedStarsInLevel(0), 2);
    }
}

TEST_F(StarSave, BonusLevelsAndStarsOffEarnAndWriteNothing) {
    StarSystem bonus;
    bonus.Init({true, {30, 60, 100}, 3, 3, true});
    bonus.OnPowerAdded(100, 100);
    EXPECT_EQ(bonus.GetCollectedStars(), 0);
    EXPECT_TRUE(bonus.StarsHidden());

    // Clears what earlier steps may have written, so the key checks below speak for the
    // switched-off system alone.
    SaveManager::DeleteKey(StarSystem::KEY_STAR_DATA);
    SaveManager::DeleteKey(StarSystem::KEY_STAR_ENABLED);
    StarSystem off;
    off.Init({false, {30, 60, 100}, 5, 5, false});
    off.OnPowerAdded(100, 100);
    off.SaveStarData();
    EXPECT_EQ(off.GetCollectedStars(), 0);
    EXPECT_FALSE(SaveManager::KeyExists(StarSystem::KEY_STAR_DATA));
    ASSERT_TRUE(SaveManager::KeyExists(StarSystem::KEY_STAR_ENABLED));
    // The fallback is the opposite of the expected value, which proves that the switch was really
    // stored as false.
    EXPECT_FALSE(SaveManager::LoadBool(StarSystem::KEY_STAR_ENABLED, true));

    // Switched on later: the levels passed meanwhile show three stars.
    auto on = Loaded(5, 5);
    // Levels 0 to 4 lie below the highest unlocked one and count as passed. Index 3 is a bonus
    // level and stays at 0, as does level 5, which is not passed yet.
    EXPECT_EQ(on->GetCollectedStarsInLevel(4), 3);
    EXPECT_EQ(on->GetCollectedStarsInLevel(3), 0);
    EXPECT_EQ(on->GetCollectedStarsInLevel(5), 0);
}

}  // namespace
}  // namespace sh::game
