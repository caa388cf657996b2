// The monetization rules as plain code: interstitial pacing, day and retention counters,
// attribution milestones, discounts, countdowns, the start-up popup rule, the VIP validity
// text and the rating delays.

#include <gtest/gtest.h>

#include "game/monetization/AdPacingRules.h"
#include "game/monetization/RatingManager.h"
#include "game/monetization/StoreRules.h"

namespace sh::game {
namespace {

// These tests pass literal settings, counters and clock values to free rule functions and compare
// only what comes back, so they need no scene, save or real clock. Each rule returns its decision
// together with what should be stored; where a test needs a second launch, it feeds the returned
// value back in by hand. Small lambdas build a baseline input, and a test then changes just the
// fields that should tip the decision. In the tables the order of the rows does not matter, since
// no state passes from one row to the next.
TEST(AdPacingRules, InterstitialDecisions) {
    PacingSettings defaults;  // first_is 3, timer rule
    PacingSettings byTwo;
    byTwo.isByAttempt = 2;
    PacingSettings highToLow;
    // The rows that use this keep the timer at 0, so a Show at pattern index 3 can come only from
    // the attempt count. Indexes 3, 5 and 7 ask for 1, 2 and 3 attempts since the last ad.
    highToLow.evolutiveIsPerAttemptHighToLow = true;

    auto state = [](int saved, int sinceLast, float timer, float cooldown, int pattern = 0) {
        PacingState s;
        s.savedAttempts = s.attempts = saved;
        // The last ad is given as a distance: state(9, 2, ...) puts it at attempt 7.
        s.attemptsAtLastIS = saved - sinceLast;
        s.timer = timer;
        s.interstitialDelay = 40;
        s.rvCooldownTimer = cooldown;
        s.patternIndex = pattern;
        return s;
    };
    struct Case {
        const char* what;
        PacingSettings settings;
        PacingState state;
        InterstitialVerdict verdict;
    } cases[] = {
        {"two attempts are too few", defaults, state(2, 2, 100, 0), InterstitialVerdict::TooFewAttempts},
        {"third attempt, interval reached", defaults, state(3, 3, 40, 0), InterstitialVerdict::Show},
        {"interval not reached", defaults, state(9, 1, 39.9f, 0), InterstitialVerdict::Interval},
        {"cooldown after a rewarded ad", defaults, state(9, 1, 40, 12), InterstitialVerdict::RvCooldown},
        {"by attempt: one since the last", byTwo, state(9, 1, 999, 0), InterstitialVerdict::AttemptsSince},
        {"by attempt: two since the last, time does not matter", byTwo, state(9, 2, 0, 0),
         InterstitialVerdict::Show},
        {"by attempt: the cooldown still does", byTwo, state(9, 2, 0, 5), InterstitialVerdict::RvCooldown},
        {"high to low: n = 1 early", highToLow, state(9, 1, 0, 0, 3), InterstitialVerdict::Show},
        {"high to low: n = 2 in the middle", highToLow, state(9, 1, 0, 0, 5), InterstitialVerdict::AttemptsSince},
        {"high to low: n = 3 late", highToLow, state(9, 2, 0, 0, 7), InterstitialVerdict::AttemptsSince},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideInterstitial(c.settings, c.state).verdict, c.verdict) << c.what;

    // Attempts, timer and cooldown would all allow an ad here, so the ownership flag alone must
    // account for the refusal. The same holds for noAds below.
    PacingState vip = state(9, 9, 99, 0);
    vip.isVip = true;
    EXPECT_EQ(DecideInterstitial(defaults, vip).verdict, InterstitialVerdict::Vip);
    PacingState noAds = state(9, 9, 99, 0);
    noAds.ownsNoAds = true;
    EXPECT_EQ(DecideInterstitial(byTwo, noAds).verdict, InterstitialVerdict::NoAds);
}

TEST(AdPacingRules, IntervalByDay) {
    EXPECT_EQ(InterstitialInterval(40, false, false, 5), 40);
    // The first flag starts 20 below the base on day 0 and is 10 below it on day 1; the second
    // flag mirrors this from above, with 60 and then 50.
    EXPECT_EQ(InterstitialInterval(40, true, false, 0), 20);
    EXPECT_EQ(InterstitialInterval(40, true, false, 1), 30);
    EXPECT_EQ(InterstitialInterval(40, true, true, 2), 40);  // high-to-low wins
    EXPECT_EQ(InterstitialInterval(40, false, true, 0), 60);
    EXPECT_EQ(InterstitialInterval(40, false, true, 1), 50);
}

TEST(AdPacingRules, DayAndRetentionCounters) {
    // First launch, a later day, the same day again (the days already counted still apply),
    // a clock set back.
    EXPECT_EQ(CountDay(std::nullopt, 7, 100).currentDay, 0);
    // Day 0 must be stored although the counter did not move, or the next launch would look like a
    // first one again.
    EXPECT_TRUE(CountDay(std::nullopt, 7, 100).store);
    EXPECT_EQ(CountDay(99, 2, 100).currentDay, 3);
    EXPECT_TRUE(CountDay(99, 2, 100).store);
    EXPECT_EQ(CountDay(100, 2, 100).currentDay, 2);
    EXPECT_FALSE(CountDay(100, 2, 100).store);
    // The later saved day 101 has to stay. If 100 replaced it, setting the clock right again would
    // count day 101 a second time.
    EXPECT_FALSE(CountDay(101, 2, 100).store);

    EXPECT_EQ(CountRetention(std::nullopt, 0, 10).event, std::nullopt);
    // The event belongs to the day just reached: 0 becomes 1 and gives D1, 6 becomes 7 and gives
    // D7.
    EXPECT_EQ(CountRetention(9, 0, 10).event, "Retention_D1");
    EXPECT_EQ(CountRetention(9, 1, 10).event, std::nullopt);  // day 2
    EXPECT_EQ(CountRetention(9, 6, 10).event, "Retention_D7");
    EXPECT_EQ(CountRetention(10, 6, 10).retentionDay, 6);
    EXPECT_FALSE(CountRetention(10, 6, 10).store);

    EXPECT_EQ(DayNumber(86400000LL * 3 + 5), 3);
    // The division must round down. Plain integer division cuts toward zero and would put -1 ms on
    // day 0.
    EXPECT_EQ(DayNumber(-1), -1);
}

TEST(AdPacingRules, Milestones) {
    const std::vector<int> rv = {2, 5, 10, 20, 30, 40, 50, 60, 70};
    EXPECT_EQ(MilestoneEvent("RV_watched_", 20, rv), "RV_watched_20");
    // A milestone needs an exact match: 4 lies between 2 and 5 and reports nothing.
    EXPECT_EQ(MilestoneEvent("RV_watched_", 4, rv), std::nullopt);
    // Session time, unlike the counters above, falls back to the threshold already passed, so 12
    // reports 10 and 45 reports 30.
    EXPECT_EQ(SessionTimeEvent(12), "Session_time_10");
    EXPECT_EQ(SessionTimeEvent(45), "Session_time_30");
    EXPECT_EQ(SessionTimeEvent(4.9), std::nullopt);
}

TEST(StoreRules, DiscountsPricesAndCountdowns) {
    // Three small packs cost 5.97, so the saving is 0.98 / 5.97, or 16.4 percent.
    EXPECT_EQ(DiscountPercent(3 * 1.99f, 4.99f), 16);
    EXPECT_EQ(DiscountPercent(0.0f, 4.99f), std::nullopt);  // a free small pack: no labels
    // Rounding halves up would give 13 here, and cutting off the fraction would give 17 on the
    // next line.
    EXPECT_EQ(DiscountPercent(8.0f, 7.0f), 12);             // 12.5 rounds to even
    EXPECT_EQ(DiscountPercent(8.0f, 6.6f), 18);             // 17.5 rounds to even
    EXPECT_EQ(DiscountText(16), "16% OFF");
    EXPECT_EQ(DiscountText(24, "-{0}%"), "-24%");           // a language's own form
    EXPECT_EQ(DiscountText(16, "REDUCED"), "16% OFF");       // no placeholder: the English form
    EXPECT_EQ(PriceText("USD", 4.99f), "USD 4.99");
    // The fraction of a second is dropped, not rounded to 06, and hours run past 24 without
    // turning into days.
    EXPECT_EQ(CountdownText(47 * 3600 + 59 * 60 + 5.7), "47h:59m:05s");
    EXPECT_EQ(CountdownText(-3), "00h:00m:00s");
}

TEST(StoreRules, OfferCountdownNeverExceedsTheOfferWhenTheClockMoves) {
    constexpr int64_t start = 1'800'000'000'000;  // the saved start of a 48 h offer
    constexpr int64_t hour = 3'600'000, minute = 60'000, second = 1'000;
    struct Case {
        const char* name;
        int64_t now;
        const char* shown;
    };
    const Case cases[] = {
        {"at the start", start, "48h:00m:00s"},
        {"an hour and a bit in", start + hour + 2 * minute + 5 * second, "46h:57m:55s"},
        {"clock back a little", start - 5 * minute, "48h:00m:00s"},
        {"clock back a lot", start - (164 * hour + 52 * minute + 50 * second), "48h:00m:00s"},
        {"clock back a year", start - 365 * 24 * hour, "48h:00m:00s"},
        {"last second", start + 48 * hour - second, "00h:00m:01s"},
        {"at the end", start + 48 * hour, "00h:00m:00s"},
        {"forward past the end", start + 300 * hour, "00h:00m:00s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double left = OfferSecondsLeft(start, 48, c.now);
        // The bounds are checked on the number itself because CountdownText shows any negative
        // value as zeros and would hide one.
        EXPECT_GE(left, 0);
        EXPECT_LE(left, 48 * 3600);
        EXPECT_EQ(CountdownText(left), c.shown);
    }
    EXPECT_EQ(OfferSecondsLeft(start, 0, start - hour), 0);  // an offer with no length is over
}

TEST(StoreRules, StartupPopupRule) {
    // The baseline is not due by level, 2 against 3, nor by launches, so each case below adds its
    // own reason.
    auto input = [] {
        PopupRuleInput in;
        in.levelIndex = 2;
        in.firstLaunchLevel = 3;
        in.launchCountSetting = 2;
        return in;
    };
    PopupRuleInput firstLevel = input();
    firstLevel.levelIndex = 3;
    EXPECT_EQ(StartupPopupRule(firstLevel).decision, PopupDecision::Show);
    firstLevel.levelMenuOpen = true;
    EXPECT_EQ(StartupPopupRule(firstLevel).decision, PopupDecision::ForceNext);

    PopupRuleInput sameSession = input();  // a restart within 20 s is not a new launch
    sameSession.secondsSinceRestart = 5;
    EXPECT_EQ(StartupPopupRule(sameSession).decision, PopupDecision::NotDue);
    EXPECT_EQ(StartupPopupRule(sameSession).newLaunchCount, std::nullopt);

    PopupRuleInput newLaunch = input();
    newLaunch.secondsSinceRestart = 21;
    EXPECT_EQ(StartupPopupRule(newLaunch).decision, PopupDecision::NotDue);
    // The rule only returns the new count. The test stores 1 itself, and the next call then
    // reaches the setting of 2 and shows the popup.
    EXPECT_EQ(StartupPopupRule(newLaunch).newLaunchCount, 1);
    newLaunch.launchCount = 1;
    EXPECT_EQ(StartupPopupRule(newLaunch).decision, PopupDecision::Show);

    PopupRuleInput shown = firstLevel;
    // The copy still has the menu open from above; closing it leaves alreadyShown as the one thing
    // that can block the popup.
    shown.levelMenuOpen = false;
    shown.alreadyShown = true;  // never twice
    EXPECT_EQ(StartupPopupRule(shown).decision, PopupDecision::NotDue);
    shown.tutorialLevel = true;
    // Cleared so that the tutorial level alone has to block it.
    shown.alreadyShown = false;
    EXPECT_EQ(StartupPopupRule(shown).decision, PopupDecision::NotDue);

    PopupRuleInput forced = input();
    forced.forceShow = true;
    // A forced popup overrides both the level and the earlier showing; clearForce reports that the
    // request is used up.
    forced.alreadyShown = true;
    EXPECT_EQ(StartupPopupRule(forced).decision, PopupDecision::Show);
    EXPECT_TRUE(StartupPopupRule(forced).clearForce);
}

TEST(StoreRules, VipValidity) {
    EXPECT_EQ(VipValidityText(std::nullopt), "7 days");
    // Only whole days count, so the extra 300 seconds do not make it 2 days.
    EXPECT_EQ(VipValidityText(1 * 86400.0 + 300), "1 day");
    EXPECT_EQ(VipValidityText(6 * 86400.0 + 10), "6 days");
}

TEST(StoreRules, VipValidityInTheLanguage) {
    const struct {
        std::optional<double> seconds;
        // This form serves 0 as well as 1: half a day gives "0 Tag".
        const char* one;
        const char* many;
        const char* expected;
    } cases[] = {
        {std::nullopt, "{0} Tag", "{0} Tage", "7 Tage"},
        {1 * 86400.0 + 300, "{0} Tag", "{0} Tage", "1 Tag"},
        {0.5 * 86400.0, "{0} Tag", "{0} Tage", "0 Tag"},
        {6 * 86400.0, "{0} Tag", "{0} Tage", "6 Tage"},
        {3 * 86400.0, "{0}日", "{0}日", "3日"},
        {3 * 86400.0, "", "Tage", "3 days"},  // a format without the count falls back to English
    };
    for (const auto& c : cases) EXPECT_EQ(VipValidityText(c.seconds, c.one, c.many), c.expected) << c.expected;
}

TEST(RatingRules, TargetDelay) {
    // The three delays differ so that the result reveals which one was picked. The first flag
    // outranks the second: with both true the answer is 4, not 2.
    EXPECT_EQ(RatingTargetDelay(false, true, 2, 3, 4), 2);
    EXPECT_EQ(RatingTargetDelay(false, false, 2, 3, 4), 3);
    EXPECT_EQ(RatingTargetDelay(true, true, 2, 3, 4), 4);
}

}  // namespace
}  // namespace sh::game
