/*
 * Pure functions over a save and a clock reading, with no storage or clock access of their own.
 * CheckToShow works out the row's look together with the save to write back, AfterClaim advances
 * that save by one gift, and GiftShown picks between a day's two gifts.
 */
#include "game/dailyrewards/DailyRewardRules.h"

#include <algorithm>

namespace sh::game::daily {

// One millisecond back gives -1, where plain division would give 0.
int64_t WholeDaysSince(int64_t fromMs, int64_t toMs) {
    const int64_t d = toMs - fromMs;
    // Rounded down, also below zero.
    return d >= 0 ? d / kDayMs : -((-d + kDayMs - 1) / kDayMs);
}

CalendarView CheckToShow(const DailySave& saved, int64_t nowMs, int maxDays) {
    CalendarView v;
    v.save = saved;
    maxDays = std::max(maxDays, 1);
    int n = std::clamp(saved.loginCount, 0, maxDays);
    v.save.loginCount = n;
    if (!saved.started) {
        v.firstTime = true;
        v.save.started = true;
        v.save.claimedToday = false;
        v.totalDays = 1;
        v.alert = true;
        if (n >= maxDays) n = v.save.loginCount = 0;
        v.claimable = n;
        v.ticked = n;
        v.highlighted = n;
        return v;
    }
    if (saved.lastClaimMs > nowMs) {
        v.clockBack = true;
        v.save.lastClaimMs = nowMs;
    }
    v.totalDays = static_cast<int>(std::clamp<int64_t>(WholeDaysSince(v.save.lastClaimMs, nowMs), -1, 1000000));
    // With three claimed and 23 hours gone, totalDays is 0: gifts 0 to 2 are ticked and gift 2
    // gets the claimed look.
    if (v.totalDays <= 0 && saved.claimedToday) {
        v.ticked = n;
        v.claimedLook = n - 1;
        v.claimedCaption = true;
        return v;
    }
    v.save.claimedToday = false;
    if (n >= maxDays) {
        n = v.save.loginCount = 0;
        v.save.hasReset = true;
    }
    v.alert = true;
    v.claimable = n;
    v.ticked = n;
    v.highlighted = n;
    return v;
}

DailySave AfterClaim(const DailySave& saved, int64_t nowMs) {
    DailySave s = saved;
    s.started = true;
    s.claimedToday = true;
    s.lastClaimMs = nowMs;
    // May reach maxDays; the full row then stays ticked until a check a day later restarts it.
    s.loginCount = std::max(saved.loginCount, 0) + 1;
    return s;
}

bool IsSkin(RewardType type) { return type == RewardType::Skin || type == RewardType::SkinTrial; }

RewardData GiftShown(const RewardData& gift, const RewardData& alternate, bool hasReset, bool skinOwned) {
    RewardData g = gift;
    if (hasReset && g.rewardType == RewardType::Skin) g = alternate;
    if (IsSkin(g.rewardType) && skinOwned) g = alternate;
    return g;
}

}  // namespace sh::game::daily
