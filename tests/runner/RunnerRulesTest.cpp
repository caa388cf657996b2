// The runner's rules: gate values and how far their labels show, the outcome from power, the
// best score, diamonds, enemy sets per gate, the shot count and the volley table.

#include <gtest/gtest.h>

#include "game/runner/RunnerRules.h"

namespace sh::game::runner {
namespace {

// Checks pure functions that take everything they need as arguments: each test passes literal
// values and compares the result, with no scene, clock or save data involved. The outcome tests
// fill an OutcomeInput, pass it to CheckDistanceToTravel and read the Outcome. The saved best
// score goes in as a field, and the decision to write a new one comes back as a flag with its
// values. Weapon counts are lists indexed by weapon kind, the same index that VolleyFor takes.
TEST(RunnerRules, GateSequenceAndLabels) {
    const std::vector<float> v = GateValues(1.1f, 0.1f, 4);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(GateLabel(v[0]), "x1.1");
    // The fourth value is 1.1 + 3 * 0.1; the label has one decimal, so float error in the steps
    // must not show in it.
    EXPECT_EQ(GateLabel(v[3]), "x1.4");
    EXPECT_TRUE(GateValues(1, 0.1f, 0).empty());
    EXPECT_EQ(GateLabel(2), "x2.0");
}

TEST(RunnerRules, GateLabelsShowWithinReachAndFadeBeyond) {
    struct Row {
        float ahead, alpha;
    } rows[] = {{-5, 1}, {0, 1}, {30, 1}, {33, 0.75f}, {36, 0.5f}, {42, 0}, {80, 0}};
    // Up to the reach of 30 the label is opaque, then alpha falls linearly over 12 units: at 33 it
    // is 1 - 3/12 = 0.75. Both ends are clamped, so -5 stays at 1 and 80 at 0.
    for (const Row& r : rows) EXPECT_NEAR(GateLabelAlpha(r.ahead, 30, 12), r.alpha, 1e-5f) << r.ahead;
    EXPECT_EQ(GateLabelAlpha(31, 30, 0), 0);  // no fade: gone past the reach
}

TEST(RunnerRules, OutcomeFromPower) {
    struct Row {
        float power;
        int required;
        bool win;
        int steps;
        float finalTarget;
    } rows[] = {
        {60, 60, true, 20, 200},     // exactly the required power wins and runs to the end
        {30.9f, 60, false, 10, 98},  // 30/60 of 200 = 100 -> 10 steps; start - 2 + 100
        {2, 60, false, 0, -2},       // under 10 units: stops at the start - 2
        {0, 60, false, 0, -2},
    };
    // Power counts in whole units: 30.9 is taken as 30, since the full value would give 103 units
    // and a target of 101 instead of 98. Power 2 gives 2/60 of 200, about 6.7 units, which is less
    // than one step of 10. A win takes endZ itself, without the offset of -2.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.power);
        OutcomeInput in;
        in.totalPower = r.power;
        in.powerRequired = r.required;
        in.startZ = 0;
        in.endZ = 200;
        const Outcome o = CheckDistanceToTravel(in);
        EXPECT_EQ(o.shouldPlayerWin, r.win);
        EXPECT_EQ(o.targetMultValue, r.steps);
        EXPECT_FLOAT_EQ(o.finalTarget, r.finalTarget);
    }
}

TEST(RunnerRules, StarsDecideWithTheStarSystem) {
    OutcomeInput in;
    in.totalPower = 1;
    in.powerRequired = 60;
    in.starSystem = true;
    in.stars = 1;
    in.endZ = 100;
    EXPECT_TRUE(CheckDistanceToTravel(in).shouldPlayerWin);
    // The star count replaces the power test in both directions: power 1 of 60 won with a star,
    // and ten times the required power loses without one.
    in.stars = 0;
    in.totalPower = 600;
    EXPECT_FALSE(CheckDistanceToTravel(in).shouldPlayerWin);
}

TEST(RunnerRules, BestScoreKeys) {
    OutcomeInput in;
    in.totalPower = 30;
    in.powerRequired = 60;
    in.endZ = 200;
    // -1 stands for no record, so the 10 steps of this run beat it. The score is kept in steps and
    // its companion value in power, here 30.
    in.savedBestScore = -1;
    Outcome o = CheckDistanceToTravel(in);
    EXPECT_TRUE(o.writeBest);
    EXPECT_EQ(o.bestScore, 10);
    EXPECT_EQ(o.bestScoreValue, 30);
    in.savedBestScore = 12;  // an earlier run went further
    o = CheckDistanceToTravel(in);
    EXPECT_FALSE(o.writeBest);
    in.totalPower = 60;  // a win clears both keys
    o = CheckDistanceToTravel(in);
    EXPECT_TRUE(o.writeBest);
    EXPECT_EQ(o.bestScore, -1);
    EXPECT_EQ(o.bestScoreValue, -1);
    EXPECT_FALSE(BestScoreWallShown(-1, false));
    EXPECT_FALSE(BestScoreWallShown(0, false));
    // A true second argument hides the wall even when there is a score to show.
    EXPECT_FALSE(BestScoreWallShown(5, true));
    EXPECT_TRUE(BestScoreWallShown(5, false));
    EXPECT_FLOAT_EQ(BestScoreWallZ(5), 85);
}

TEST(RunnerRules, BossMultiplierAddsATenthPerStep) {
    EXPECT_FLOAT_EQ(BossMultiplier(0), 1.0f);
    EXPECT_NEAR(BossMultiplier(5), 1.5f, 1e-6f);
    EXPECT_NEAR(BossMultiplier(20), 3.0f, 1e-5f);
}

TEST(RunnerRules, DiamondEveryGapPlusOneLevels) {
    // A gap of 3 gives a period of 4 counted from level 1, hence 1, 5 and 9.
    EXPECT_TRUE(DiamondShown(1, 3));
    EXPECT_FALSE(DiamondShown(2, 3));
    EXPECT_TRUE(DiamondShown(5, 3));
    EXPECT_TRUE(DiamondShown(9, 3));
    // With a gap of -1 the period gap + 1 would be zero, so this value has to mean no diamond.
    EXPECT_FALSE(DiamondShown(5, -1));
}

TEST(RunnerRules, EnemySetsAdvanceByPercent) {
    // Gate i of 5 stands at (i + 1) * 20 percent. 20 is within 30 and takes set 0, 40 and 60 are
    // within 70 and take set 1, 80 and 100 take set 2.
    EXPECT_EQ(EnemySetPerGate({30, 70, 100}, 5), (std::vector<int>{0, 1, 1, 2, 2}));
    // Never past the last set, however far the gates go.
    EXPECT_EQ(EnemySetPerGate({10}, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(EnemySetPerGate({}, 4).empty());
}

TEST(RunnerRules, ShotCount) {
    EXPECT_EQ(ShotCount({10}), 1);  // the remainder of 1 adds nothing
    EXPECT_EQ(ShotCount({11}), 2);
    EXPECT_EQ(ShotCount({0, 17}), 2);  // 17 % 8 = 1 adds nothing
    EXPECT_EQ(ShotCount({0, 18}), 3);
    // Kinds are counted separately and then added: 5 of kind 2 give 2 shots, 3 of kind 3 give 1, 2
    // of kind 4 give 2. The single weapon of kind 10 still fires, so it is a full volley and not a
    // remainder.
    EXPECT_EQ(ShotCount({0, 0, 5, 3, 2, 0, 0, 0, 0, 0, 1}), 2 + 1 + 2 + 1);
    EXPECT_EQ(ShotCount({}), 0);
}

TEST(RunnerRules, VolleyTableAndRank) {
    // The assertion stops the test on a null row, because the next lines dereference it. Kinds 0
    // to 10 are in range; -1 and 11 give null, so callers must check.
    ASSERT_NE(VolleyFor(0), nullptr);
    EXPECT_EQ(VolleyFor(0)->poolName, "Bullet");
    EXPECT_EQ(VolleyFor(0)->weaponsPerVolley, 9);
    EXPECT_EQ(VolleyFor(7)->poolName, "SMG");
    EXPECT_TRUE(VolleyFor(10)->explosive);
    EXPECT_FALSE(VolleyFor(5)->explosive);
    EXPECT_EQ(VolleyFor(11), nullptr);
    EXPECT_EQ(VolleyFor(-1), nullptr);
    EXPECT_EQ(RankWeaponName(1), "ShotgunShells");
    EXPECT_EQ(RankWeaponName(12), "");
    // Kinds 1 and 2 tie at 9 and the lower index wins.
    EXPECT_EQ(RankKind({3, 9, 9, 1}), 1);
    EXPECT_EQ(RankKind({}), -1);
    EXPECT_EQ(NextAutoKind({0, 0, 4, 1}), 2);
    EXPECT_EQ(NextAutoKind({0, 0}), -1);
}

}  // namespace
}  // namespace sh::game::runner
