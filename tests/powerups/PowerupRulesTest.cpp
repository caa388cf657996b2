// The power-ups' decisions as plain code: what a tap spends and activates, what the button
// shows, the timer label, the combo offer's count, the panel's sessions and the saved status.

#include <gtest/gtest.h>

#include "game/powerups/PowerupRules.h"
#include "game/powerups/PowerupStatus.h"

namespace sh::game::powerups {
namespace {

// Charges hold the owned count, then how many of those are super. A super charge is thus in both
// numbers, and spending it lowers both: {3, 1} becomes {2, 0}. Onboarding wins over any charges,
// and the actions ActivateFree, WatchVideo and None leave the counts alone.
TEST(PowerupRules, TapSpendsASuperChargeFirstAndVideoWhenNoneOwned) {
    struct Case {
        const char* what;
        bool onboarding, used, activeSuper;
        Charges before;
        TapAction action;
        Charges after;
        bool super;
    } cases[] = {
        {"one regular charge", false, false, false, {1, 0}, TapAction::SpendRegular, {0, 0}, false},
        {"one super charge: both counts drop", false, false, false, {1, 1}, TapAction::SpendSuper, {0, 0}, true},
        {"regular and super: the super goes first", false, false, false, {3, 1}, TapAction::SpendSuper, {2, 0}, true},
        {"nothing owned: a video", false, false, false, {0, 0}, TapAction::WatchVideo, {0, 0}, false},
        {"onboarding: free even with charges", true, false, false, {2, 1}, TapAction::ActivateFree, {2, 1}, false},
        {"active regular with a super charge: upgrade", false, true, false, {2, 1}, TapAction::UpgradeToSuper, {1, 0}, true},
        {"active regular, no super charge", false, true, false, {2, 0}, TapAction::None, {2, 0}, false},
        {"active super", false, true, true, {2, 1}, TapAction::None, {2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TapAction a = DecideTap(c.onboarding, c.used, c.activeSuper, c.before);
        EXPECT_EQ(a, c.action);
        // Works on the action just decided, not the one in the table, so the row checks the three
        // functions chained together.
        EXPECT_EQ(AfterTap(a, c.before), c.after);
        EXPECT_EQ(ActivatesSuper(a), c.super);
    }
}

TEST(PowerupRules, UpgradeToSuperOnAnActivePowerupKeepsTheChargesThroughTheGiveBack) {
    // The upgrade spends the super charge; the effect, already on, gives a super charge back.
    const Charges spent = AfterTap(TapAction::UpgradeToSuper, {1, 1});
    EXPECT_EQ(spent, (Charges{0, 0}));
    // A super give-back raises both counts, since the charge is owned as well; the regular one
    // below raises only the first.
    EXPECT_EQ(GiveBack(spent, true), (Charges{1, 1}));
    EXPECT_EQ(GiveBack({0, 0}, false), (Charges{1, 0}));
}

// The owned count is lifted to at least 0 first, then the super count is held between 0 and that
// result. So {2, 5} becomes {2, 2}, and {-1, 3} becomes {0, 0} because nothing is owned that could
// be super.
TEST(PowerupRules, SavedChargesAreMadeConsistent) {
    struct Case {
        int owned, super;
        Charges kept;
        bool mended;
    } cases[] = {
        {3, 1, {3, 1}, false}, {0, 0, {0, 0}, false}, {-4, 0, {0, 0}, true},
        {2, 5, {2, 2}, true},  {1, -1, {1, 0}, true}, {-1, 3, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << "/" << c.super);
        // Reset for each row, so a flag set by an earlier row cannot leak into one that needs no
        // mending.
        bool mended = false;
        EXPECT_EQ(Sanitize(c.owned, c.super, &mended), c.kept);
        EXPECT_EQ(mended, c.mended);
    }
}

// The looks are given by position, so the rows depend on the field order of ButtonLook. The last
// flag is false in just the two states where the tap table above answers None: active regular
// without a super charge, and active super. The two tables have to change together.
TEST(PowerupRules, ButtonLook) {
    struct Case {
        const char* what;
        bool onboarding, active, activeSuper;
        Charges c;
        ButtonLook look;
    } cases[] = {
        {"charges", false, false, false, {2, 0}, {false, false, false, true, "x2", false, false, true}},
        {"a super charge", false, false, false, {2, 1}, {false, false, false, true, "x2", true, false, true}},
        {"none: video and its loading cover", false, false, false, {0, 0}, {false, true, true, false, "x0", false, false, true}},
        {"active regular, super owned: no mark, a tap upgrades", false, true, false, {1, 1}, {false, false, false, true, "x1", false, true, true}},
        {"active regular, no super charge: refuses taps", false, true, false, {1, 0}, {false, false, false, true, "x1", false, true, false}},
        {"active super", false, true, true, {0, 0}, {false, true, false, false, "x0", true, true, false}},
        {"onboarding: only free", true, false, false, {3, 1}, {true, false, false, false, "", false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookFor(c.onboarding, c.active, c.activeSuper, c.c), c.look);
    }
}

// While the power-up is off, the third argument (a super charge is owned) picks the seconds; once
// it is on, only the second one (the active one is super) counts. That is why the last
// TimerSeconds call gives 10 with no super charge owned.
TEST(PowerupRules, TimerLabelFollowsTheActiveTimerOrTheSuperChargesOwned) {
    EXPECT_EQ(TimerSeconds(false, false, false, 5, 10), 5);
    EXPECT_EQ(TimerSeconds(false, false, true, 5, 10), 10);  // a super one would be spent
    EXPECT_EQ(TimerSeconds(true, false, true, 5, 10), 5);    // the active one is regular
    EXPECT_EQ(TimerSeconds(true, true, false, 5, 10), 10);
    EXPECT_EQ(TimerLabel(5, false), "+5s");
    // With the flag set the label leaves out the unit.
    EXPECT_EQ(TimerLabel(10, true), "+10");
}

TEST(PowerupRules, ComboShowsExactlyWhenTheStreakReachesItsCount) {
    // Level 1 needs three attempts and the other levels tried here five; a second argument takes
    // the place of the five, as in the call with 8.
    EXPECT_EQ(ComboRequiredAttempts(1), 3);
    EXPECT_EQ(ComboRequiredAttempts(0), 5);
    EXPECT_EQ(ComboRequiredAttempts(7), 5);
    EXPECT_EQ(ComboRequiredAttempts(4, 8), 8);
    // Runs past both counts on purpose: the offer is due at equality, not from the count upwards.
    // With a count of 3, attempt 4 is already false, so the offer doesn't return on each later
    // failure.
    for (int attempts = 0; attempts <= 7; ++attempts) {
        SCOPED_TRACE(attempts);
        EXPECT_EQ(ComboDue(attempts, ComboRequiredAttempts(1)), attempts == 3);
        EXPECT_EQ(ComboDue(attempts, ComboRequiredAttempts(2)), attempts == 5);
    }
}

TEST(PowerupRules, IntroductionAtItsSession) {
    EXPECT_TRUE(IntroductionDue(6, 6));
    // Equality again: a session past the introduction's does not bring it up late.
    EXPECT_FALSE(IntroductionDue(7, 6));
}

TEST(PowerupRules, BoosterEvents) {
    // Level and attempt go into the name as passed, with no offset added.
    EXPECT_EQ(BoosterEvent("Magnet", 5, 2), "Booster:Magnet_Level:5_Attempt:2");
}

TEST(PowerupStatus, RecordRoundTripsAndBadTextIsAllOff) {
    PowerupStatus s;
    ASSERT_TRUE(s.FromJson(R"({"isTimerActive":true,"isMagnetActive":false,"isSpeedActive":true,
                               "isTimerSuper":true,"isMagnetSuper":false,"isSpeedSuper":false})"));
    EXPECT_TRUE(s.isTimerActive());
    EXPECT_TRUE(s.isTimerSuper());
    EXPECT_TRUE(s.isSpeedActive());
    EXPECT_FALSE(s.isMagnetActive());
    // Compared as exact text, which fixes member order and spacing. The input had a line break and
    // indentation between members, so the output is written afresh, not echoed.
    EXPECT_EQ(s.ToJson(), R"({"isTimerActive":true,"isMagnetActive":false,"isSpeedActive":true,)"
                          R"("isTimerSuper":true,"isMagnetSuper":false,"isSpeedSuper":false})");
    PowerupStatus back;
    ASSERT_TRUE(back.FromJson(s.ToJson()));
    EXPECT_EQ(back.ToJson(), s.ToJson());
    // A missing member is off.
    ASSERT_TRUE(back.FromJson(R"({"isMagnetActive":true})"));
    EXPECT_TRUE(back.isMagnetActive());
    // The earlier record had the timer on, so this shows that loading replaces the whole status
    // and does not merge into it.
    EXPECT_FALSE(back.isTimerActive());
    // Covers empty text, text that isn't JSON, JSON that isn't an object, and members of the wrong
    // type: neither "yes" nor 1 passes for true.
    for (const char* bad : {"", "not json", "[true]", R"({"isTimerActive":"yes"})", "{\"isTimerActive\":1}"}) {
        SCOPED_TRACE(bad);
        PowerupStatus b;
        // Switches the timer on first; on a fresh object the last check could not tell a cleared
        // status from an untouched one.
        ASSERT_TRUE(b.FromJson(R"({"isTimerActive":true})"));
        EXPECT_FALSE(b.FromJson(bad));
        EXPECT_FALSE(b.isTimerActive());
    }
}

}  // namespace
}  // namespace sh::game::powerups
