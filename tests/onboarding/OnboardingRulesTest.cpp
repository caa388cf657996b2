// The onboarding's decisions as plain code: the cheapest upgrade, when a forced upgrade shows,
// and the demonstration's score.

#include <gtest/gtest.h>

#include "game/onboarding/OnboardingRules.h"

namespace sh::game::onboarding {
namespace {

// Feeds tables of plain values to the onboarding's rules and compares the answers, with no scene
// or save involved. The cheapest upgrade comes back as an index, with -1 for none, and that index
// is part of the state from which the forced upgrade is decided. The score rule keeps no position
// of its own: the caller passes the index in and carries the returned one to the next call. A
// failing row is named by its SCOPED_TRACE.
TEST(OnboardingRules, CheapestUpgradeKeepsTheEarlierOnATieAndSkipsTopLevels) {
    struct Case {
        const char* what;
        std::vector<UpgradeOffer> upgrades;
        int chosen;
    } cases[] = {
        {"strictly cheaper wins", {{50, false}, {30, false}, {40, false}}, 1},
        {"equal costs keep the earlier", {{30, false}, {30, false}, {30, false}}, 0},
        {"a top-level choice is replaced", {{10, true}, {90, false}, {95, false}}, 1},
        {"the last one at its top level: none", {{10, true}, {20, true}, {5, true}}, -1},
        {"a cheaper one after a top level one", {{10, false}, {50, true}, {20, false}}, 0},
        {"none", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FetchCheapestUpgrade(c.upgrades), c.chosen);
    }
}

TEST(OnboardingRules, ForcedUpgradeByTypeFrequencyAndCoins) {
    // The second number is the type. The third limits type 1 to two scenes, and the fourth is the
    // last level index at which type 2 still shows; the third type ignores both, as its row with
    // level 50 and count 99 proves.
    const ForcedUpgradeSettings type1{1, 1, 2, 4}, type2{1, 2, 2, 4}, other{1, 3, 2, 4};
    auto state = [](int sessions, int level, int forced, bool shown, int64_t cost, int64_t coins) {
        ForcedUpgradeState s;
        s.sessionsWithoutUpgrade = sessions;
        s.levelIndex = level;
        s.forcedCount = forced;
        s.shownThisScene = shown;
        s.cheapest = 0;
        s.cost = cost;
        s.coins = coins;
        return s;
    };
    struct Case {
        const char* what;
        ForcedUpgradeSettings s;
        ForcedUpgradeState st;
        bool shown;
    } cases[] = {
        {"type 1, first scene", type1, state(1, 9, 0, false, 50, 60), true},
        {"type 1, two scenes already", type1, state(1, 9, 2, false, 50, 60), false},
        {"type 1, again within the scene", type1, state(1, 9, 2, true, 50, 60), true},
        {"no play without an upgrade yet", type1, state(0, 9, 0, false, 50, 60), false},
        {"costs more than the coins owned", type1, state(3, 9, 0, false, 61, 60), false},
        {"exactly affordable", type1, state(3, 9, 0, false, 60, 60), true},
        {"type 2 at level index 4", type2, state(1, 4, 9, false, 50, 60), true},
        {"type 2 past level index 4", type2, state(1, 5, 0, false, 50, 60), false},
        {"another type: always", other, state(1, 50, 99, false, 50, 60), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShowsForcedUpgrade(c.s, c.st), c.shown);
    }
    // Everything else would let it show: one play without an upgrade, no scenes used, cost 0
    // against 100 coins. The -1 alone must stop it.
    ForcedUpgradeState none = state(1, 0, 0, false, 0, 100);
    none.cheapest = -1;
    EXPECT_FALSE(ShowsForcedUpgrade(type1, none));
}

TEST(OnboardingRules, TheThirdOfThreeWeaponsScoresThreeAndStartsTheRowAgain) {
    int index = 0;
    int bar = 0;
    const int gains[] = {1, 1, 3, 1};
    const bool last[] = {false, false, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The index runs 0, 1, 2, 0 over the four calls and the bar 1, 2, 5, 6, so the loop ends
        // with index 1 and the fourth gain belongs to a new row.
        const DemoScore s = ScoreFalling(index, 3);
        EXPECT_EQ(s.barGain, gains[i]);
        EXPECT_EQ(s.lastOfRow, last[i]);
        index = s.nextIndex;
        bar += s.barGain;
    }
    EXPECT_EQ(index, 1);
    EXPECT_EQ(bar, 6);
    EXPECT_TRUE(IsOnboardingDone(3, 3));
    EXPECT_FALSE(IsOnboardingDone(2, 3));
}

}  // namespace
}  // namespace sh::game::onboarding
