// The reward multiplier's sweep and zones, the coins a claim pays, the super variant's choice,
// the banner texts, the runner multiplier's count-up and the served reward list.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/endscreen/EndScreenRules.h"
#include "game/endscreen/RewardsList.h"

namespace sh::game::endscreen {
namespace {

// Runs the end screen's calculations on literal inputs and compares the results, so no scene,
// clock or ad service is involved. The sweep is a plain value: StepSweep moves it in place and
// RewardValue reads a zone multiplier from it, the kind of figure MultipliedCoins takes as its
// first argument. Many of the rows sit on an edge, such as a single waypoint, a zero interval or
// an infinite multiplier. The reward list cases build a list, load text into it and compare the
// whole list afterwards.
TEST(EndScreenRules, TheHandSweepsToTheEndAndBackForever) {
    Sweep s;
    std::vector<int> path{s.wayPoint};
    std::vector<int> dirs{s.dir};
    for (int i = 0; i < 8; ++i) {
        StepSweep(s, 4);
        path.push_back(s.wayPoint);
        dirs.push_back(s.dir);
    }
    EXPECT_EQ(path, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
    // The direction turns on the step that leaves an end, not on arrival: at waypoint 3 it is
    // still 1 and becomes -1 with the move back to 2. It is 0 only before the first step.
    EXPECT_EQ(dirs, (std::vector<int>{0, 1, 1, 1, -1, -1, -1, 1, 1}));

    // With one waypoint there is nowhere to go, so the step must leave the hand at 0 without a
    // direction.
    Sweep single;
    StepSweep(single, 1);
    EXPECT_EQ(single.wayPoint, 0);
    EXPECT_EQ(single.dir, 0);
}

TEST(EndScreenRules, TheZoneUnderTheHandFollowsItsDirection) {
    // The tables differ at index 2, 5 in cw against 3 in ccw, so the same index with the opposite
    // direction shows which table was read.
    const std::vector<float> cw{2, 3, 5, 3}, ccw{3, 5, 3, 2};
    Sweep s;
    EXPECT_FLOAT_EQ(RewardValue(s, cw, ccw), 2) << "before the first waypoint: clockwise index 0";
    s = {2, 2, 1};
    EXPECT_FLOAT_EQ(RewardValue(s, cw, ccw), 5);
    s = {2, 3, -1};
    EXPECT_FLOAT_EQ(RewardValue(s, cw, ccw), 3);
    s = {7, 0, 1};
    EXPECT_FLOAT_EQ(RewardValue(s, cw, ccw), 1) << "beyond the table pays the plain coins";

    const std::vector<float> fallback{2, 3, 4};
    bool ok = true;
    // A list is taken whole or not at all: a wrong length, a negative value or an infinity brings
    // back the complete fallback, never a mix of the two.
    EXPECT_EQ(SanitizeZones({2, 3}, 3, fallback, &ok), fallback);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SanitizeZones({2, -3, 4}, 3, fallback, &ok), fallback);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SanitizeZones({2, std::numeric_limits<float>::infinity(), 4}, 3, fallback), fallback);
    // The flag is still false from the bad lists above, so this also proves that a good list
    // writes true. The call before it shows that the flag may be left out.
    EXPECT_EQ(SanitizeZones({5, 6, 7}, 3, fallback, &ok), (std::vector<float>{5, 6, 7}));
    EXPECT_TRUE(ok);
}

TEST(EndScreenRules, MultipliedCoinsTruncateAndClampBeforeConverting) {
    // The cap is 2147483520, the largest float below 2^31. The 32-bit limit itself would round up
    // to 2^31 as a float and no longer fit, so 5 times 1,000,000,000 stops 127 short of it.
    // Infinity meets the same cap, and NaN pays 0.
    struct Row {
        float multiplier;
        int64_t base, coins;
    } rows[] = {
        {3, 1000, 3000},
        {1.5f, 333, 499},  // 499.5 truncated
        {0, 1000, 0},
        {5, 1'000'000'000, std::numeric_limits<int32_t>::max() - 127},  // no wrap to a negative figure
        {std::numeric_limits<float>::infinity(), 10, std::numeric_limits<int32_t>::max() - 127},
        {std::numeric_limits<float>::quiet_NaN(), 10, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.multiplier);
        EXPECT_EQ(MultipliedCoins(r.multiplier, r.base), r.coins);
    }
}

TEST(EndScreenRules, SuperVariantRules) {
    // Count starting at 1 with frequency 5: the fifth screen is super.
    int supers = 0;
    for (int64_t count = 1; count <= 10; ++count) supers += SuperByCount(count, 5) ? 1 : 0;
    EXPECT_EQ(supers, 2);
    EXPECT_TRUE(SuperByCount(5, 5));
    // A frequency of zero or less switches the rule off. A bare remainder test would divide by
    // zero here, and would accept 4 with -1 because that remainder is 0.
    EXPECT_FALSE(SuperByCount(5, 0));
    EXPECT_FALSE(SuperByCount(4, -1));

    // Levels count from the start in steps of the interval: start 2 with interval 2 accepts level
    // 4 but not 5. The attempt must also have reached startAttempt, so attempt 1 fails against 2.
    struct Row {
        int watched, level, start, interval, attempts, startAttempt;
        bool super;
    } rows[] = {
        {0, 1, 1, 1, 1, 1, true},  {1, 1, 1, 1, 1, 1, false},  // never again after one normal video
        {0, 4, 2, 2, 1, 1, true},  {0, 5, 2, 2, 1, 1, false}, {0, 1, 2, 1, 1, 1, false},
        {0, 3, 3, 0, 1, 1, true},  {0, 4, 3, 0, 1, 1, false},  // interval 0: the starting level alone
        {0, 3, 1, 1, 1, 2, false}, {0, 3, 1, 1, 2, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(SuperByLevel(r.watched, r.level, r.start, r.interval, r.attempts, r.startAttempt), r.super);
    }
}

// The banner in the player's language; a missing word or a level line without its number
// falls back to the English banner.
TEST(EndScreenRules, BannersInTheLanguage) {
    // The level number goes where {0} stands. Only the won ordinary levels use the complete text,
    // which is why the empty wellDone in the level 12 row does not force the English banner.
    const struct {
        int level;
        bool isWin, bonus;
        const char *complete, *wellDone, *expected;
    } cases[] = {
        {7, true, false, "NIVEAU {0}\nTERMINÉ !", "BRAVO !", "NIVEAU 7\nTERMINÉ !"},
        {7, false, false, "NIVEAU {0}\nTERMINÉ !", "BRAVO !", "BRAVO !"},
        {-1, true, true, "NIVEAU {0}\nTERMINÉ !", "BRAVO !", "BRAVO !"},
        {12, true, false, "第{0}关\n完成！", "", "第12关\n完成！"},
        {7, true, false, "NIVEAU TERMINÉ", "BRAVO !", "LEVEL 7\nCOMPLETE!"},
        {7, false, false, "", "", "WELL DONE!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinBanner(c.level, c.isWin, c.bonus, c.complete, c.wellDone), c.expected) << c.expected;
}

TEST(EndScreenRules, BannersAndCountUp) {
    EXPECT_EQ(WinBanner(7, true, false), "LEVEL 7\nCOMPLETE!");
    EXPECT_EQ(WinBanner(7, false, false), "WELL DONE!");
    EXPECT_EQ(WinBanner(-1, true, true), "WELL DONE!");
    EXPECT_STREQ(kRetryBanner, "TRY AGAIN!");
    EXPECT_STREQ(kBonusLevelLine, "BONUS LEVEL");

    // The result counts tenths above 1, so 2.5 gives 15 and 1.35 gives 3.5, rounded to 4. Below 1
    // it stays at 0 instead of going negative.
    EXPECT_EQ(MultiplierCrossed(1.0f), 0);
    EXPECT_EQ(MultiplierCrossed(2.5f), 15);
    EXPECT_EQ(MultiplierCrossed(1.25f), 2) << "halves round to even";
    EXPECT_EQ(MultiplierCrossed(1.35f), 4);
    EXPECT_EQ(MultiplierCrossed(0.5f), 0);
}

}  // namespace
}  // namespace sh::game::endscreen

namespace sh::game::endscreen {
namespace {

// The served reward list replaces the scene's only when it is a usable list.
TEST(RewardsList, ServedListsReplaceTheSceneListOnlyWhenUsable) {
    struct Case {
        const char* json;
        bool replaced;
        std::vector<int> after;
    };
    const std::vector<int> scene{100, 200, 300};
    // One bad entry rejects the whole list, so 800 is not kept when -5 or 1.5 follows it. An empty
    // list is refused too, which leaves the scene's rewards to pay from.
    const Case cases[] = {
        {R"({"rewardsList": [800, 1770, 1884]})", true, {800, 1770, 1884}},
        {R"({"rewardsList": []})", false, scene},
        {R"({"rewardsList": [800, -5]})", false, scene},
        {R"({"rewardsList": [800, 1.5]})", false, scene},
        {R"({"rewardsList": "800"})", false, scene},
        {R"({"other": [1]})", false, scene},
        {R"([800, 900])", false, scene},
        {"not json", false, scene},
        {"", false, scene},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps an accepted load from changing what the next case
        // starts with.
        RewardsList list{scene};
        EXPECT_EQ(list.LoadRewards(c.json), c.replaced) << c.json;
        EXPECT_EQ(list.rewardsList, c.after) << c.json;
    }
}

TEST(RewardsList, GetRewardClampsTheIndex) {
    const RewardsList list{{800, 1770, 1884}};
    // An index outside the list pays the nearest end, and an empty list, which has no end to clamp
    // to, pays 0.
    EXPECT_EQ(list.GetReward(-1), 800);
    EXPECT_EQ(list.GetReward(1), 1770);
    EXPECT_EQ(list.GetReward(99), 1884);
    EXPECT_EQ(RewardsList{}.GetReward(0), 0);
}

}  // namespace
}  // namespace sh::game::endscreen
