// The seconds a revive grants by how far the player got, with and without the star system.

#include <gtest/gtest.h>

#include "game/revive/ReviveRules.h"

namespace sh::game::revive {
namespace {

TEST(ReviveRules, SecondsByShareOfTheGoal) {
    const ReviveDurations d;  // the remote defaults 15 / 10 / 8 / 5
    struct Case {
        float power;
        int required;
        bool stars;
        int firstStar;
        int seconds;
    } cases[] = {
        {20, 100, false, 30, 15},  // 20 %
        {25, 100, false, 30, 15},  // a quarter is still the first band
        {26, 100, false, 30, 10},
        {50, 100, false, 30, 10},
        {60, 100, false, 30, 8},   // 60 %
        {75, 100, false, 30, 8},
        {90, 100, false, 30, 5},   // 90 %
        {0, 100, false, 30, 15},
        {40, 0, false, 30, 5},     // nothing required: counts as reached
        // Stars on: the share is scaled by the first star's percent, so with a first star at
        // 30 % (and no star earned) every revive is the longest.
        {29, 100, true, 30, 15},
        {90, 100, true, 30, 10},   // 0.27 of the goal
        {90, 100, true, 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << "/" << c.required << " stars " << c.stars);
        EXPECT_EQ(ReviveSeconds(ProgressFraction(c.power, c.required, c.stars, c.firstStar), d), c.seconds);
    }
    // Served durations are used as they come.
    EXPECT_EQ(ReviveSeconds(0.6f, {20, 12, 9, 4}), 9);
}

TEST(ReviveRules, TextsAndPercent) {
    EXPECT_EQ(ReviveValueText(15, false, "<sprite=0>"), "+15s");
    EXPECT_EQ(ReviveValueText(8, true, "<sprite=0>"), "+8<sprite=0>");
    EXPECT_EQ(OwnedText(2), "x2");
    EXPECT_EQ(PercentBeforeRevive(59.9f, 100), 59);  // truncated
    EXPECT_EQ(PercentBeforeRevive(-3, 100), 0);
    EXPECT_EQ(PercentBeforeRevive(3e9f, 1), 2147483647);  // no overflow past int
    EXPECT_EQ(ReviveTakenEvent(4, 2), "Booster:Revive_Level:4_Attempt:2");
}

}  // namespace
}  // namespace sh::game::revive
