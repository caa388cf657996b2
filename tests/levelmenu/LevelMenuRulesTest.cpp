// The level menu's decisions: the buttons of the list, what a tap saves, replays, the saved
// counters and their malformed forms, and what the home screen does after a play.

#include <gtest/gtest.h>

#include "game/levelmenu/LevelMenuRules.h"

namespace sh::game::levelmenu {
namespace {

TEST(LevelMenuRules, TheListHoldsTheFrontiersButtonAndPadlocksTheRest) {
    struct Case {
        int frontier, count;
        int buttons, lastUnlocked;
    } cases[] = {
        {0, 20, 20, 1},   // a fresh player: only button 1 opens
        {25, 20, 27, 26}, // past the minimum: the list runs to the frontier's button and one more
        {18, 20, 20, 19},
        {19, 20, 20, 20}, // the frontier's button is the last of the minimum
        {5, 0, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontier);
        const std::vector<LevelButtonEntry> list = LevelButtons(c.frontier, c.count);
        ASSERT_EQ(static_cast<int>(list.size()), c.buttons);
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(list[static_cast<size_t>(i)].levelNumber, i + 1);
            EXPECT_EQ(list[static_cast<size_t>(i)].isUnlocked, i + 1 <= c.lastUnlocked) << "button " << i + 1;
        }
    }
}

TEST(LevelMenuRules, BonusButtonsAreTheBonusLevels) {
    std::vector<int> bonus;
    for (const LevelButtonEntry& b : LevelButtons(30, 30))
        if (b.isBonus) bonus.push_back(b.levelNumber);
    // Level indices 3, 8, 12, 16, ... are bonus levels; button n plays index n - 1.
    EXPECT_EQ(bonus, (std::vector<int>{4, 9, 13, 17, 21, 25, 29}));
    EXPECT_FALSE(IsBonusButton(1));
    EXPECT_FALSE(IsBonusButton(5));
}

TEST(LevelMenuRules, ATapOnTheFrontierResumesProgressAndAnOlderLevelIsAReplay) {
    struct Case {
        int button, frontier, saved;
        bool replay;
    } cases[] = {
        {11, 10, -1, false}, // the frontier's own button: normal play
        {3, 10, 2, true},
        {1, 10, 0, true},    // the tutorial level can be replayed
        {1, 0, -1, false},   // on a fresh install button 1 is the frontier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int saved = CustomLevelForButton(c.button, c.frontier);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(IsReplay(saved, c.frontier), c.replay);
        EXPECT_TRUE(IsValidCustomLevel(saved, c.frontier));
    }
    // A saved choice equal to the frontier is normal play; one the menu cannot make is refused.
    EXPECT_FALSE(IsReplay(10, 10));
    EXPECT_FALSE(IsValidCustomLevel(11, 10));
    EXPECT_FALSE(IsValidCustomLevel(-5, 10));
}

TEST(LevelMenuRules, CountersGrowAsNeededAndRoundTrip) {
    LevelMenuAttemptsData d = FreshAttempts(3);
    EXPECT_EQ(d.levelAttempts, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(FreshAttempts(0).levelAttempts.size(), 1u);
    d.AddAttempt(3);
    d.AddAttempt(3);
    d.AddReplay(5);  // grows both lists to five
    d.AddAttempt(0); // visual level 0 counts in the first slot
    EXPECT_EQ(d.levelAttempts, (std::vector<int>{1, 0, 2, 0, 0}));
    EXPECT_EQ(d.levelReplays, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(d.Attempts(7), 0);
    EXPECT_EQ(d.levelAttempts.size(), 7u);
    EXPECT_EQ(d.Replays(5), 1);

    const std::string json = AttemptsToJson(d);
    LevelMenuAttemptsData back;
    ASSERT_TRUE(ParseAttempts(json, back));
    EXPECT_EQ(back.levelAttempts, d.levelAttempts);
    EXPECT_EQ(back.levelReplays, d.levelReplays);
    ASSERT_TRUE(ParseAttempts(R"({"levelAttempts":[1,3,1],"levelReplays":[0,2,0]})", back));
    EXPECT_EQ(back.Replays(2), 2);
}

TEST(LevelMenuRules, MalformedCountersAreRefusedAndLeaveTheRecordAlone) {
    const char* bad[] = {
        "",
        "not json",
        "[1,2]",
        R"({"levelAttempts":[1,2]})",
        R"({"levelAttempts":"1,2","levelReplays":[0,0]})",
        R"({"levelAttempts":[1,"x"],"levelReplays":[0,0]})",
        R"({"levelAttempts":[1.5],"levelReplays":[0]})",
        R"({"levelAttempts":[1,2,3],"levelReplays":[0]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        LevelMenuAttemptsData d = FreshAttempts(2);
        d.AddAttempt(1);
        EXPECT_FALSE(ParseAttempts(text, d));
        EXPECT_EQ(d.levelAttempts, (std::vector<int>{1, 0}));
    }
    LevelMenuAttemptsData d;
    ASSERT_TRUE(ParseAttempts(R"({"levelAttempts":[-4,2],"levelReplays":[0,-1]})", d));
    EXPECT_EQ(d.levelAttempts, (std::vector<int>{0, 2}));
    EXPECT_EQ(d.levelReplays, (std::vector<int>{0, 0}));
}

TEST(LevelMenuRules, NewStarsAreTheDifferenceToThePreviousBest) {
    EXPECT_EQ(NewStars(3, 1, false), 2);
    EXPECT_EQ(NewStars(2, 2, false), 0);  // a replay that does not beat the old stars
    EXPECT_EQ(NewStars(2, 0, true), 2);   // the test switch counts every star as new
}

TEST(LevelMenuRules, TheHomeScreenShowsTheRewardOrOpensTheMenu) {
    struct Case {
        const char* name;
        HomeScreenInput in;
        int reward;
        bool open;
    } cases[] = {
        {"nothing to do", {false, false, -1, -1, false}, -1, false},
        {"a cleared level flies its stars in", {false, true, 4, -1, false}, 4, false},
        {"a replay that beat its stars", {false, true, -1, 2, false}, 2, false},
        {"the normal play's level comes first", {false, false, 4, 2, false}, 4, false},
        {"a replay or a failed old level: the menu", {false, true, -1, -1, false}, -1, true},
        {"a fresh start: no reward, but the menu", {true, true, 4, 2, false}, -1, true},
        {"a fresh start without the menu", {true, false, 4, -1, false}, -1, false},
        {"the test switch replays level 1", {true, false, -1, -1, true}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HomeScreenPlan plan = PlanHomeScreen(c.in);
        EXPECT_EQ(plan.starRewardLevel, c.reward);
        EXPECT_EQ(plan.openMenu, c.open);
    }
}

}  // namespace
}  // namespace sh::game::levelmenu
