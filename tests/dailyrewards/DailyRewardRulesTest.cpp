// The daily row's rules: the first visit, the claimed state until 24 hours have passed, days
// away, the row starting again, a clock set back, corrupt counts, and the skin swaps.

#include <gtest/gtest.h>

#include "game/dailyrewards/DailyRewardRules.h"

namespace sh::game::daily {
namespace {

constexpr int64_t kHour = 60LL * 60 * 1000;
constexpr int64_t kT0 = 1798794000000;  // 2027-01-01T09:00:00Z

TEST(DailyRewardRules, WholeDaysRoundDown) {
    struct Case {
        int64_t from, to, days;
    } cases[] = {
        {kT0, kT0, 0},
        {kT0, kT0 + 23 * kHour, 0},
        {kT0, kT0 + 24 * kHour, 1},
        {kT0, kT0 + 24 * kHour + 60000, 1},
        {kT0, kT0 + 7 * 24 * kHour + 5, 7},
        {kT0, kT0 - 1, -1},  // behind the claim: below zero, rounded down
        {kT0, kT0 - 25 * kHour, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeDaysSince(c.from, c.to), c.days) << c.to - c.from;
}

TEST(DailyRewardRules, TheRowThroughItsDays) {
    // gift n claimed at kT0 (the save after the claim), looked at `later` ms afterwards.
    auto claimed = [](int count) {
        DailySave s;
        s.started = true;
        s.lastClaimMs = kT0;
        s.claimedToday = true;
        s.loginCount = count;
        return s;
    };
    struct Case {
        const char* what;
        DailySave save;
        int64_t now;
        int claimable, ticked, highlighted, claimedLook;
        bool alert, caption, reset;
    } cases[] = {
        {"fresh install", DailySave{}, kT0, 0, 0, 0, -1, true, false, false},
        {"23 h after the first claim", claimed(1), kT0 + 23 * kHour, -1, 1, -1, 0, false, true, false},
        {"24 h 1 min after it", claimed(1), kT0 + 24 * kHour + 60000, 1, 1, 1, -1, true, false, false},
        {"a week away: only the next gift", claimed(3), kT0 + 7 * 24 * kHour, 3, 3, 3, -1, true, false, false},
        {"the last gift claimed today", claimed(7), kT0 + kHour, -1, 7, -1, 6, false, true, false},
        {"the day after the last gift", claimed(7), kT0 + 25 * kHour, 0, 0, 0, -1, true, false, true},
        {"started, nothing claimed yet",
         DailySave{.started = true, .lastClaimMs = kT0, .claimedToday = false, .loginCount = 0}, kT0 + kHour, 0, 0,
         0, -1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CalendarView v = CheckToShow(c.save, c.now, 7);
        EXPECT_EQ(v.claimable, c.claimable);
        EXPECT_EQ(v.ticked, c.ticked);
        EXPECT_EQ(v.highlighted, c.highlighted);
        EXPECT_EQ(v.claimedLook, c.claimedLook);
        EXPECT_EQ(v.alert, c.alert);
        EXPECT_EQ(v.claimedCaption, c.caption);
        EXPECT_EQ(v.save.hasReset, c.reset);
        EXPECT_EQ(v.firstTime, !c.save.started);
        if (c.claimable >= 0) {
            EXPECT_FALSE(v.save.claimedToday);
        }
    }
}

TEST(DailyRewardRules, AClockSetBackNeitherGrantsTwiceNorLocksTheRow) {
    DailySave s{.started = true, .lastClaimMs = kT0, .claimedToday = true, .loginCount = 2};
    // A year back: claimed today, and the claim now counts from the clock's time.
    const int64_t back = kT0 - 365 * 24 * kHour;
    CalendarView v = CheckToShow(s, back, 7);
    EXPECT_TRUE(v.clockBack);
    EXPECT_EQ(v.claimable, -1);
    EXPECT_EQ(v.save.lastClaimMs, back);
    // 24 hours on the (set back) clock later the next gift is offered, not a year later ...
    v = CheckToShow(v.save, back + 24 * kHour, 7);
    EXPECT_FALSE(v.clockBack);
    EXPECT_EQ(v.claimable, 2);
    // ... and claiming it waits another 24 hours, whatever the clock does next.
    const DailySave after = AfterClaim(v.save, back + 24 * kHour);
    EXPECT_EQ(after.loginCount, 3);
    EXPECT_EQ(CheckToShow(after, back + 30 * kHour, 7).claimable, -1);
    EXPECT_EQ(CheckToShow(after, back + 2 * kHour, 7).claimable, -1);  // set back again
    // A clock set back before an unclaimed gift still offers it.
    DailySave waiting{.started = true, .lastClaimMs = kT0, .claimedToday = false, .loginCount = 4};
    EXPECT_EQ(CheckToShow(waiting, kT0 - 5 * kHour, 7).claimable, 4);
}

TEST(DailyRewardRules, CorruptCountsAreBroughtIntoTheRow) {
    struct Case {
        int count;
        bool started;
        int claimable;
    } cases[] = {
        {-3, true, 0}, {99, true, 0}, {7, false, 0}, {5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        DailySave s{.started = c.started, .lastClaimMs = kT0, .claimedToday = false, .loginCount = c.count};
        const CalendarView v = CheckToShow(s, kT0 + 25 * kHour, 7);
        EXPECT_EQ(v.claimable, c.claimable);
        EXPECT_GE(v.save.loginCount, 0);
        EXPECT_LE(v.save.loginCount, 7);
    }
}

TEST(DailyRewardRules, SkinGiftsGiveWayToTheirAlternatives) {
    const RewardData skin{RewardType::Skin, 9}, trial{RewardType::SkinTrial, 4}, coins{RewardType::Coins, 100};
    const RewardData alt{RewardType::Gems, 25};
    struct Case {
        RewardData gift;
        bool hasReset, owned;
        RewardType shown;
    } cases[] = {
        {skin, false, false, RewardType::Skin},
        {skin, true, false, RewardType::Gems},       // the row was completed once
        {skin, false, true, RewardType::Gems},       // already owned
        {trial, true, false, RewardType::SkinTrial}, // the reset swaps skins only
        {trial, false, true, RewardType::Gems},
        {coins, true, true, RewardType::Coins},
    };
    for (const Case& c : cases) {
        const RewardData r = GiftShown(c.gift, alt, c.hasReset, c.owned);
        EXPECT_EQ(r.rewardType, c.shown) << RewardTypeName(c.gift.rewardType) << c.hasReset << c.owned;
    }
}

}  // namespace
}  // namespace sh::game::daily
