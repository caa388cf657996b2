#pragma once
// The daily rewards' decisions as plain code. A day is 24 hours on the UTC clock since the
// last claim; the row offers gift n ("DailyLoginCount") until it is claimed, then shows it
// claimed until 24 hours have passed, then offers the next one (days away do not skip gifts);
// after the last gift the next day starts the row again with its skins swapped for their
// alternatives for good.
//
// A clock set back behind the last claim would otherwise keep the claimed state until the
// clock caught up again, for as long as it was set back: the claim is then counted from now,
// so the next gift comes at most 24 hours later and never twice in one day.

#include <cstdint>

#include "game/economy/RewardData.h"

namespace sh::game::daily {

inline constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// What the save holds for the row.
struct DailySave {
    bool started = false;      // "StartDate" is present
    int64_t lastClaimMs = 0;   // "LastDailyLoginDate" (now while absent)
    bool claimedToday = false; // "CollectRewardToday"
    int loginCount = 0;        // "DailyLoginCount": gifts claimed in this row, the next one's index
    bool hasReset = false;     // "HasResetRewards"
};

// How the row looks when the panel or the start screen checks it, and what to save.
struct CalendarView {
    DailySave save;          // the save after the check
    bool firstTime = false;  // save "StartDate" = now
    bool clockBack = false;  // the last claim lay ahead of the clock: counted from now
    int totalDays = 0;       // whole days since the last claim (1 on the first visit)
    bool alert = false;      // the badge on the start screen's button
    int claimable = -1;      // the gift that can be claimed now, -1 for none
    int ticked = 0;          // gifts 0 .. ticked-1 wear the claimed tick
    int highlighted = -1;    // the gift highlighted as today's
    int claimedLook = -1;    // the gift claimed last, shown as such
    bool claimedCaption = false;
};

// Whole 24-hour periods from `fromMs` to `toMs`, rounded down (negative when `toMs` is earlier).
int64_t WholeDaysSince(int64_t fromMs, int64_t toMs);

// The row for `maxDays` gifts at `nowMs`.
CalendarView CheckToShow(const DailySave& saved, int64_t nowMs, int maxDays);

// The save after gift `loginCount` was claimed at `nowMs`.
DailySave AfterClaim(const DailySave& saved, int64_t nowMs);

// The gift an item shows and grants: a skin after the row was completed once, or a skin the
// player already owns, gives way to the item's alternative.
RewardData GiftShown(const RewardData& gift, const RewardData& alternate, bool hasReset, bool skinOwned);
bool IsSkin(RewardType type);

}  // namespace sh::game::daily
