// The boss fight's rules: boss resources, bursts and their damage, health, the percent shown
// on the end screen, the end check and scheduled damage.

#include <gtest/gtest.h>

#include "game/boss/BossRules.h"

namespace sh::game::boss {
namespace {

// Pins the boss fight's arithmetic with fixed inputs and expected results, with no scene running.
// Most checks pass values in and compare what comes back. The burst functions also lower the
// caller's stock, so successive calls on one `left` play out successive ticks. DamageSchedule
// keeps its pending hits between calls, which makes the order of its calls part of the test.
TEST(BossRules, ResourceAndTint) {
    EXPECT_EQ(BossResourcePath(3), "BossGiant/Boss_3");
    // The index wraps: 7 over 5 colours leaves 2. A count of zero gives 0 instead of dividing by
    // it.
    EXPECT_EQ(RainbowIndex(7, 5), 2);
    EXPECT_EQ(RainbowIndex(3, 0), 0);
}

TEST(BossRules, BurstAndGroupTables) {
    // The tables step just past a bound: 100 still gives 8, and 101 gives 10.
    EXPECT_EQ(BurstSize(0, 100), 8);
    EXPECT_EQ(BurstSize(0, 101), 10);
    EXPECT_EQ(BurstSize(2, 200), 7);
    EXPECT_EQ(BurstSize(5, 3), 3);
    EXPECT_EQ(BurstSize(12, 3), 1);
    EXPECT_FLOAT_EQ(GroupSize(20), 1);
    EXPECT_FLOAT_EQ(GroupSize(21), 2);
    EXPECT_FLOAT_EQ(GroupSize(100), 2.5f);
    EXPECT_FLOAT_EQ(GroupSize(101), 3);
}

TEST(BossRules, TenBulletsGoInTwoTicks) {
    int left = 10;
    Burst b = FireBurst(0, left, 2);
    EXPECT_EQ(b.projectiles, 8);
    EXPECT_FLOAT_EQ(b.damage, 16);
    EXPECT_FALSE(b.emptied);
    EXPECT_EQ(left, 2);
    // Only 2 are left of the 8 a burst could take, so it fires 2 for 2 * 2 = 4 damage and reports
    // the kind emptied.
    b = FireBurst(0, left, 2);
    EXPECT_EQ(b.projectiles, 2);
    EXPECT_FLOAT_EQ(b.damage, 4);
    EXPECT_TRUE(b.emptied);
    EXPECT_EQ(left, 0);
    b = FireBurst(0, left, 2);  // an empty kind fires nothing
    EXPECT_EQ(b.projectiles, 0);
    EXPECT_FLOAT_EQ(b.damage, 0);
}

TEST(BossRules, GroupedProjectilesTakeTwoAndDealTwoAndAHalf) {
    int left = 60;
    const Burst b = FireBurst(0, left, 1);
    EXPECT_EQ(b.projectiles, 3);  // 8 / 2.5 = 3.2
    // Three projectiles take two each, 60 - 6 = 54, yet deal 3 * 2.5 = 7.5.
    EXPECT_EQ(left, 54);
    EXPECT_FLOAT_EQ(b.damage, 7.5f);
}

TEST(BossRules, WholeStockFiredDealsAllPower) {
    // Bursts until empty: every weapon's power arrives, give or take the grouping.
    for (int start : {1, 7, 20, 45, 99, 300, 2000}) {
        SCOPED_TRACE(start);
        int left = start;
        float damage = 0;
        int ticks = 0;
        // The tick cap ends the loop if a burst ever stops lowering the stock, so the check on
        // `left` fails instead of hanging.
        while (left > 0 && ticks < 10000) {
            damage += FireBurst(0, left, 1).damage;
            ++ticks;
        }
        EXPECT_EQ(left, 0);
        EXPECT_GE(damage, start * 0.99f);
        EXPECT_LE(damage, start * 1.51f);
    }
}

TEST(BossRules, HomingBurstTakesUpToTheBurstSize) {
    int left = 5;
    Burst b = FireHomingBurst(0, left, 3);
    EXPECT_EQ(left, 0);
    EXPECT_FLOAT_EQ(b.damage, 15);
    EXPECT_TRUE(b.emptied);
    left = 30;
    // Homing shots are not grouped: a stock of 30 loses the full burst of 8.
    b = FireHomingBurst(0, left, 1);
    EXPECT_EQ(left, 22);
}

TEST(BossRules, Health) {
    EXPECT_FLOAT_EQ(BossHealth(60, false, 50), 60);
    // 61 * 50 / 100 is 30.5, cut to 30.
    EXPECT_FLOAT_EQ(BossHealth(61, true, 50), 30);  // integer arithmetic
    // The listed damages are summed, 30 + 50 = 80, and can only raise the health: a sum of 10
    // leaves 60.
    EXPECT_FLOAT_EQ(RaisedHealth(60, true, {30, 50}), 80);
    EXPECT_FLOAT_EQ(RaisedHealth(60, true, {10}), 60);
    EXPECT_FLOAT_EQ(RaisedHealth(60, false, {300}), 60);
    // 12 over 4 weapons is 3 each; a count of zero gives 0 even with damage 5.
    const std::vector<float> per = DamagePerWeapon({12, 0, 5}, {4, 0, 0});
    EXPECT_EQ(per, (std::vector<float>{3, 0, 0}));
}

TEST(BossRules, PercentDamageNeverReportsAWinForALoss) {
    EXPECT_EQ(FetchPercentDamage(true, 0, 60), 100);
    EXPECT_EQ(FetchPercentDamage(false, 30, 60), 50);
    // Damage far above the health still stops at 99, since 100 is kept for a win.
    EXPECT_EQ(FetchPercentDamage(false, 600, 60), 99);
    EXPECT_EQ(FetchPercentDamage(false, -3, 60), 0);
    EXPECT_EQ(FetchPercentDamage(false, 5, 0), 0);
}

TEST(BossRules, EndCheckAndBar) {
    // Going on takes at least one true flag and a number above zero.
    EXPECT_TRUE(FightGoesOn({false, true}, 5));
    EXPECT_FALSE(FightGoesOn({false, false}, 5));
    EXPECT_FALSE(FightGoesOn({true}, 0));
    EXPECT_FALSE(FightGoesOn({}, 5));
    EXPECT_FLOAT_EQ(LossBarValue(0, 200), 2);
    EXPECT_FLOAT_EQ(LossBarValue(50, 200), 50);
}

TEST(BossRules, AutomaticFireSpreadsOverTenFrames) {
    int waits = 0;
    for (int i = 0; i < 100; ++i) waits += WaitsAfterProjectile(i, 100);
    EXPECT_EQ(waits, 10);
    EXPECT_TRUE(WaitsAfterProjectile(0, 25));
    EXPECT_FALSE(WaitsAfterProjectile(0, 10));
}

TEST(BossRules, ScheduledDamageLandsLateAndStopsWithTheFight) {
    DamageSchedule s;
    s.Add(1.0, 5);
    s.Add(1.7, 3);
    EXPECT_FLOAT_EQ(s.TakeDue(0.9), 0);
    // A hit is due at its exact time and is handed out once, so 1.2 finds nothing.
    EXPECT_FLOAT_EQ(s.TakeDue(1.0), 5);
    EXPECT_FLOAT_EQ(s.TakeDue(1.2), 0);
    // Stopping drops the pending 3 and makes later additions count for nothing.
    s.Stop();
    EXPECT_FLOAT_EQ(s.TakeDue(2.0), 0);
    s.Add(2.5, 9);
    EXPECT_FLOAT_EQ(s.TakeDue(3.0), 0);
}

}  // namespace
}  // namespace sh::game::boss
