// The end-of-level arithmetic: multiplier rounding, coins, percent reports, item names,
// the weapon tables a level needs, the revive and banner choices and the event texts.

#include <gtest/gtest.h>

#include "game/finish/FinishRules.h"

namespace sh::game::finish {
namespace {

// Checks the end-of-level rules as plain calls from arguments to a number, flag, enum value or
// text. Two of them form chains: PercentCompleted rounds the multiplier before CoinsFor pays from
// it, and GoalMissed supplies the last argument of OffersRevive. The remaining rules are called on
// their own, so their cases can be read in any order. Where a rule has several conditions, the
// cases mostly change one argument at a time from a passing call.
TEST(FinishRules, MultiplierRoundsHalvesToEvenAndPays) {
    struct Row {
        float multiplier;
        float percent;
        int reward;
        int64_t coins;
    } rows[] = {
        {1.25f, 1.2f, 1000, 1200}, {1.35f, 1.4f, 1000, 1400}, {1.0f, 1.0f, 55, 55},
        {2.04f, 2.0f, 33, 66},     {1.5f, 1.5f, 25, 38},      // 37.5 -> 38 (even)
        {1.5f, 1.5f, 35, 52},                                 // 52.5 -> 52 (even)
        {0.0f, 0.0f, 1000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.multiplier);
        EXPECT_FLOAT_EQ(PercentCompleted(r.multiplier), r.percent);
        // Coins come from the rounded multiplier, not the raw one: 2.04 becomes 2.0 and pays 66 on
        // a reward of 33, where the raw value would give 67.32.
        EXPECT_EQ(CoinsFor(PercentCompleted(r.multiplier), r.reward), r.coins);
    }
}

TEST(FinishRules, PercentReportsClampAndHandleNoTarget) {
    EXPECT_EQ(PercentReached(30, 60), 50);
    EXPECT_EQ(PercentReached(90, 60), 100);
    EXPECT_EQ(PercentReached(-5, 60), 0);
    // A target of 0 counts as fully reached, which also avoids a division by zero.
    EXPECT_EQ(PercentReached(10, 0), 100);
    // This variant drops the fraction, so 99.83 reports 99 and a near miss never reads as 100. It
    // has no upper cap either: 90 of 60 gives 150.
    EXPECT_EQ(PercentReachedTruncated(59.9f, 60), 99);
    EXPECT_EQ(PercentReachedTruncated(90, 60), 150);
}

TEST(FinishRules, ReviveOnlyForATimeOutShortOfTheGoal) {
    const bool missed = GoalMissed(false, 0, 40, 60);
    EXPECT_TRUE(missed);
    // This is the one accepted combination; the refusals below each change a single argument of
    // it. In the last one the goal is met exactly, 60 of 60, which does not count as missed.
    EXPECT_TRUE(OffersRevive(false, true, false, missed));
    EXPECT_FALSE(OffersRevive(false, false, false, missed));  // cleared the level
    EXPECT_FALSE(OffersRevive(true, true, false, missed));    // bonus level
    EXPECT_FALSE(OffersRevive(false, true, true, missed));    // second time-out
    EXPECT_FALSE(OffersRevive(false, true, false, GoalMissed(false, 0, 60, 60)));
    EXPECT_TRUE(GoalMissed(true, 0, 999, 60));  // stars decide with the star system
    EXPECT_FALSE(GoalMissed(true, 1, 0, 60));
}

TEST(FinishRules, BannerText) {
    EXPECT_EQ(BannerFor(false, false, false), BannerText::WellDone);
    // A reached goal outranks the time-out. The third flag matters once the first is set and the
    // second is not: it then chooses between OutOfFuel and Own.
    EXPECT_EQ(BannerFor(true, true, true), BannerText::WellDone);  // goal reached, then time out
    EXPECT_EQ(BannerFor(true, false, true), BannerText::OutOfFuel);
    EXPECT_EQ(BannerFor(true, false, false), BannerText::Own);
}

TEST(FinishRules, ItemNamesLoseThePlacedCopySuffix) {
    EXPECT_EQ(ItemReportName("Pistol(Clone)"), "Pistol");
    EXPECT_EQ(ItemReportName("Pistol"), "Pistol");
    // The suffix is also 7 characters long, so cutting by length alone would leave this name empty
    // and turn ShotgunShell into Shotg. The ending itself has to match, and a name that is nothing
    // but the suffix stays whole.
    EXPECT_EQ(ItemReportName("Grenade"), "Grenade");            // exactly 7
    EXPECT_EQ(ItemReportName("ShotgunShell"), "ShotgunShell");  // a level object keeps its name
    EXPECT_EQ(ItemReportName("(Clone)"), "(Clone)");
    EXPECT_EQ(ItemReportName(""), "");
}

TEST(FinishRules, AvailableWeaponsInFirstAppearanceOrder) {
    const AvailableWeapons a = DetermineAvailableWeapons({3, 1, 3, 6, 1});
    // Weapon numbers start at 1 and indices at 0, so 3, 1, 6 become 2, 0, 5 with the repeats
    // dropped. The table size is the highest number, 6, which leaves room for index 5.
    EXPECT_EQ(a.indices, (std::vector<int>{2, 0, 5}));
    EXPECT_EQ(a.tableSize, 6);
    const AvailableWeapons none = DetermineAvailableWeapons({});
    EXPECT_TRUE(none.indices.empty());
    EXPECT_EQ(none.tableSize, 0);
}

TEST(FinishRules, SkipButtonFromTheStartingLevelAndAttempt) {
    // A 0 passes against a starting level of 1, while 2 fails against 4, so the level argument
    // counts from zero and the starting level from one.
    EXPECT_TRUE(SkipButtonShown(true, 0, 1, 1, 1));
    EXPECT_FALSE(SkipButtonShown(false, 5, 1, 1, 1));
    EXPECT_FALSE(SkipButtonShown(true, 2, 4, 1, 1));
    EXPECT_FALSE(SkipButtonShown(true, 5, 1, 1, 2));
}

TEST(FinishRules, EarningsByLevelKind) {
    const std::vector<SwallowedCoins> eaten = {{5, 1}, {7, 2}, {0, 3}};
    // The flag picks which number of each pair is summed: 1 + 2 + 3 without it, 5 + 7 + 0 with it.
    EXPECT_EQ(LevelEarnings(eaten, false), 6);
    EXPECT_EQ(LevelEarnings(eaten, true), 12);
}

TEST(FinishRules, EventTexts) {
    // Level and attempt have different values throughout, so swapping the two arguments would
    // change the text and fail.
    EXPECT_EQ(PercentCompletedEvent(4, 2, 75), "Gameplay:Level_4:Attempt_2:PercentCompleted_75");
    EXPECT_EQ(TimeSpentEvent("Idle", 4, 2), "Gameplay:TimeSpentIdle:Level_4:Attempt_2");
    EXPECT_EQ(ItemsLeftEvent(4, 2, "Pistol"), "Gameplay:ItemsLeft:Level_4:Attemp_2:Pistol");
    EXPECT_EQ(ItemsEatenEvent(4, 2, "Nuke"), "Gameplay:ItemsEaten:Level_4:Attemp_2:Nuke");
    EXPECT_EQ(SkipButtonEvent(4, 2), "EOL:SkipButtonUsed:Level_4:Attempt_2");
    EXPECT_EQ(LevelAttemptEvent(4, 2), "Level:4_Attempt:2");
    EXPECT_EQ(ReviveEvent(4, 2), "Level:4_Attempt:2_Revive:");
    EXPECT_EQ(SagaMapReplayEvent(7), "SagaMap:LevelReplayed:Level_7");
    EXPECT_EQ(SagaMapStarsEvent(7), "SagaMap:AverageStarsEarned:Level_7");
    EXPECT_TRUE(IsAttributionLevel(130));
    EXPECT_FALSE(IsAttributionLevel(11));
}

}  // namespace
}  // namespace sh::game::finish
