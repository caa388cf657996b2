#pragma once
// The interstitial pacing rules as plain functions: what the ad pacing object decides from its
// counters and the test settings, with the reason when it says no. No engine, no service.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

struct PacingSettings {
    int first_is = 3;
    int isByAttempt = -1;
    bool evolutiveIsPerAttemptHighToLow = false;
    bool evolutiveIsPerAttemptLowToHigh = false;
};

struct PacingState {
    bool isVip = false;
    bool ownsNoAds = false;
    int savedAttempts = 0;     // "attempts" as saved
    int attempts = 0;          // the pacing object's mirror of it
    int attemptsAtLastIS = 0;  // "attemptsAtLastIS"
    int patternIndex = 0;
    float timer = 0;
    float interstitialDelay = 30;
    float rvCooldownTimer = 0;
};

enum class InterstitialVerdict {
    Show,
    Vip,             // a VIP player never sees one
    NoAds,           // ad removal owned
    TooFewAttempts,  // fewer finished attempts than first_is
    AttemptsSince,   // attempt rule: not enough attempts since the last one
    RvCooldown,      // a rewarded ad was watched too recently
    Interval,        // timer rule: not long enough since the last ad
};

struct InterstitialDecision {
    InterstitialVerdict verdict = InterstitialVerdict::Show;
    bool byAttempts = false;  // decided by the attempt rule (else the timer rule, when reached)
    int n = 0;                // the attempt rule's step
    bool shown() const { return verdict == InterstitialVerdict::Show; }
};

InterstitialDecision DecideInterstitial(const PacingSettings& settings, const PacingState& state);
// The attempt rule's step for the per-attempt variants (0: neither variant is on).
int EvolutiveAttemptStep(const PacingSettings& settings, int patternIndex);
std::string_view ToString(InterstitialVerdict verdict);
// "shown", or "skipped: <why>" with the numbers behind it.
std::string Describe(const InterstitialDecision& decision, const PacingState& state);

// The interval between interstitials under the timer rule, for the day counter's day.
float InterstitialInterval(int is_interval, bool perDayHighToLow, bool perDayLowToHigh, int day);

// Day counter at start-up. `lastDay` is the stored day (days since the epoch, UTC), none when
// never stored. On a later start on a day already counted the stored count is kept and used.
struct DayCount {
    int currentDay = 0;
    bool store = false;  // write today and `currentDay`
};
DayCount CountDay(std::optional<int64_t> lastDay, int storedCurrentDay, int64_t today);

// The retention milestone for a start on `today`: the new day count and the event to send.
struct RetentionStep {
    int retentionDay = 0;
    bool store = false;
    std::optional<std::string> event;
};
RetentionStep CountRetention(std::optional<int64_t> lastDay, int storedRetentionDay, int64_t today);

// Attribution event for a new total when it is one of the milestones ("RV_watched_20").
std::optional<std::string> MilestoneEvent(std::string_view prefix, int count, const std::vector<int>& milestones);
// "Session_time_30" / 20 / 10 / 5 for minutes in the app, none below 5.
std::optional<std::string> SessionTimeEvent(double minutes);

int64_t DayNumber(int64_t utcMs);

}  // namespace sh::game
