// The star table: stars by share of power, the menus' look-ups at their edges, the saved form
// and bad saves, and the reconciliation with the player's progress.

#include <gtest/gtest.h>

#include "game/core/LevelIndicesHelper.h"
#include "game/stars/StarRules.h"

namespace sh::game::stars {
namespace {

// The percentages of the required power that earn the first, second and third star.
constexpr std::array<int, 3> kDefaults{30, 60, 100};

// Reaching a threshold exactly is enough: 30 of 100 gives a star, 29.9 does not. The stars already
// held are a floor, so 10 percent with 2 in hand stays at 2. A requirement of 0 gives all three
// instead of a division by zero.
TEST(StarRules, StarsByShareOfPowerNeverGoBack) {
    struct Row {
        float total, required;
        int current, stars;
    } rows[] = {
        {0, 100, 0, 0},   {29.9f, 100, 0, 0}, {30, 100, 0, 1},  {45, 100, 0, 1},  {60, 100, 0, 2},
        {99, 100, 0, 2},  {100, 100, 0, 3},   {250, 100, 0, 3}, {10, 100, 2, 2},  // never taken back
        {5, 0, 0, 3},                                                          // nothing required
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.total);
        EXPECT_EQ(StarsForPower(r.total, r.required, kDefaults, r.current), r.stars);
    }
}

// An entry is unlocked when it has stars, and its required count is its position: Table({3, 2, 1})
// requires 0, 1 and 2.
LevelStars Table(std::initializer_list<int> stars) {
    LevelStars t;
    int required = 0;
    for (int s : stars) t.starInfo.push_back(StarInfo{s > 0, s, required++});
    return t;
}

// The look-ups count differently. Collected stars take an index from 0, so 1 reads the second
// entry; the required stars, the unlocked check and UnlockLevel take level numbers from 1.
TEST(StarRules, LookUpsStayInsideTheTable) {
    LevelStars t = Table({3, 2, 1});
    EXPECT_EQ(GetCollectedStarsInLevel(t, 1), 2);
    EXPECT_EQ(GetCollectedStarsInLevel(t, 3), 1) << "the count itself reads the last entry";
    EXPECT_EQ(GetCollectedStarsInLevel(t, 4), 0);
    EXPECT_EQ(GetCollectedStarsInLevel(t, -1), 0);
    EXPECT_EQ(GetCollectedStarsInLevel(LevelStars{}, 0), 0);

    // What a level needs is stored with the level before it: level 3 reads entry 1, which holds 1.
    // Numbers above the entry count are unknown.
    EXPECT_EQ(GetStarsRequiredForLevel(t, 3), 1);
    EXPECT_EQ(GetStarsRequiredForLevel(t, 4), kUnknownStarsRequired);
    EXPECT_EQ(GetStarsRequiredForLevel(t, 1), 0) << "entry -1 is never read";
    EXPECT_EQ(GetStarsRequiredForLevel(t, 0), 0);

    EXPECT_TRUE(IsLevelUnlocked(t, 1));
    EXPECT_FALSE(IsLevelUnlocked(t, 0));
    EXPECT_FALSE(IsLevelUnlocked(t, 4));
    LevelStars locked = Table({0, 0});
    EXPECT_FALSE(UnlockLevel(locked, 0));
    EXPECT_FALSE(UnlockLevel(locked, 3));
    // Level 2 is entry 1. Numbers 0 and 3 lie outside the two entries and are refused.
    EXPECT_TRUE(UnlockLevel(locked, 2));
    EXPECT_TRUE(locked.starInfo[1].isUnlocked);
    EXPECT_FALSE(locked.starInfo[0].isUnlocked);
    EXPECT_EQ(GetAllCollectedStars(t), 6);
}

TEST(StarRules, SavedFormRoundTripsAndBadSavesChangeNothing) {
    const LevelStars t = Table({3, 0, 2});
    LevelStars back;
    ASSERT_TRUE(ParseStarTable(StarTableToJson(t), back));
    ASSERT_EQ(back.starInfo.size(), 3u);
    EXPECT_EQ(back.starInfo[2].starsEarned, 2);
    EXPECT_EQ(back.starInfo[2].starsRequiredToPlayNextLevel, 2);
    EXPECT_TRUE(back.starInfo[0].isUnlocked);
    // Pins the exact text. A renamed key would still survive the round trip above, but would no
    // longer match tables already saved.
    EXPECT_EQ(StarTableToJson(Table({3})),
              R"({"starInfo":[{"isUnlocked":true,"starsEarned":3,"starsRequiredToPlayNextLevel":0}]})");

    LevelStars clamped;
    // Missing fields are accepted, and star counts are clamped to 0 to 3, so 7 becomes 3 and -2
    // becomes 0.
    ASSERT_TRUE(ParseStarTable(R"({"starInfo":[{"starsEarned":7},{"starsEarned":-2}]})", clamped));
    EXPECT_EQ(clamped.starInfo[0].starsEarned, 3);
    EXPECT_EQ(clamped.starInfo[1].starsEarned, 0);

    // An empty list is refused as well, and one field of the wrong type rejects the whole table.
    for (const char* bad : {"", "{", "[]", R"({"starInfo":{}})", R"({"starInfo":[]})", R"({"starInfo":[1]})",
                            R"({"starInfo":[{"starsEarned":"3"}]})", R"({"other":[]})"}) {
        SCOPED_TRACE(bad);
        // The target starts filled, so a failed parse that cleared or half overwrote it would
        // show.
        LevelStars kept = Table({3, 1});
        EXPECT_FALSE(ParseStarTable(bad, kept));
        EXPECT_EQ(kept.starInfo.size(), 2u);
        EXPECT_EQ(kept.starInfo[1].starsEarned, 1);
    }
}

TEST(StarRules, ProgressWithStarsOffGivesEveryPassedLevelThreeStars) {
    LevelStars t = Table({0});
    // With 12 as the highest unlocked index the table needs entries 0 to 12, thirteen in all.
    // Entries 0 to 11 count as passed, entry 12 is still to be played.
    EXPECT_TRUE(ReconcileStarTable(t, 12, false));
    ASSERT_EQ(t.starInfo.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.starInfo[i].starsEarned, LevelIndicesHelper::IsBonusLevel(i) ? 0 : 3);
    }
    EXPECT_EQ(t.starInfo[12].starsEarned, 0);
    EXPECT_FALSE(t.starInfo[12].isUnlocked);
    // Added entries carry on the count, each requiring one star more than the one before.
    for (size_t i = 1; i < t.starInfo.size(); ++i)
        EXPECT_EQ(t.starInfo[i].starsRequiredToPlayNextLevel, t.starInfo[i - 1].starsRequiredToPlayNextLevel + 1);
}

TEST(StarRules, ReconcileKeepsEarnedStarsAndFillsGaps) {
    // Stars were on: level 0 passed with one star, level 1 played with none yet.
    LevelStars t = Table({1, 0});
    // The result is false although entry 0 goes from 1 to 3, so it cannot be used to tell whether
    // stars changed.
    EXPECT_FALSE(ReconcileStarTable(t, 1, true));
    EXPECT_EQ(t.starInfo[0].starsEarned, 3) << "a passed first level always shows three";
    EXPECT_EQ(t.starInfo[1].starsEarned, 0);

    // A bonus entry never keeps stars; a level before a starred one counts as passed.
    LevelStars gap = Table({3, 2, 0, 2, 1});
    // Index 3 is a bonus level and loses its 2 stars. Entry 2 had none and is filled with three,
    // while entries 1 and 4 keep what they earned.
    ReconcileStarTable(gap, 4, true);
    EXPECT_EQ(gap.starInfo[3].starsEarned, 0);
    EXPECT_EQ(gap.starInfo[2].starsEarned, 3);
    EXPECT_EQ(gap.starInfo[1].starsEarned, 2);
    EXPECT_EQ(gap.starInfo[4].starsEarned, 1);

    // The table grows to the highest unlocked level; the first launch keeps its one entry.
    LevelStars grow = Table({2});
    EXPECT_TRUE(ReconcileStarTable(grow, 5, true));
    EXPECT_EQ(grow.starInfo.size(), 6u);
    EXPECT_EQ(grow.starInfo[5].starsEarned, 0);
    LevelStars fresh;
    // An empty table still ends up with one entry, so later look-ups of the first level find
    // something to read.
    EXPECT_FALSE(ReconcileStarTable(fresh, 0, false));
    ASSERT_EQ(fresh.starInfo.size(), 1u);
    EXPECT_EQ(fresh.starInfo[0].starsEarned, 0);
}

}  // namespace
}  // namespace sh::game::stars
