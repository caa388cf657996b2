/*
 * Decides whether an interstitial may show, and turns day counts, totals and minutes into event
 * names. The functions keep no state: the caller passes in counters and settings, then stores
 * whatever the result tells it to. DecideInterstitial picks either an attempt rule or a timer
 * rule, and Describe words its answer using the same PacingState. Days are whole UTC day numbers
 * from DayNumber, which CountDay and CountRetention compare.
 */
#include "game/monetization/AdPacingRules.h"

#include <algorithm>
#include <cmath>

namespace sh::game {

int EvolutiveAttemptStep(const PacingSettings& settings, int patternIndex) {
    // Index 3 gives 1, index 5 gives 2 and index 7 gives 3. This variant wins if both flags are
    // set.
    if (settings.evolutiveIsPerAttemptHighToLow) return patternIndex <= 3 ? 1 : patternIndex > 6 ? 3 : 2;
    if (settings.evolutiveIsPerAttemptLowToHigh) return patternIndex <= 3 ? 3 : patternIndex > 6 ? 1 : 2;
    return 0;
}

InterstitialDecision DecideInterstitial(const PacingSettings& settings, const PacingState& state) {
    InterstitialDecision d;
    // The order of the checks matters when several apply, as the first match becomes the reported
    // reason.
    if (state.isVip) return d.verdict = InterstitialVerdict::Vip, d;
    if (state.ownsNoAds) return d.verdict = InterstitialVerdict::NoAds, d;
    if (state.savedAttempts < settings.first_is) return d.verdict = InterstitialVerdict::TooFewAttempts, d;

    // A positive isByAttempt overrides the per-attempt variants; if both yield 0, the timer rule
    // below decides.
    int n = settings.isByAttempt > 0 ? settings.isByAttempt : EvolutiveAttemptStep(settings, state.patternIndex);
    if (n > 0) {
        d.byAttempts = true;
        d.n = n;
        // With 12 attempts, 10 at the last ad and a step of 3, only 2 have passed, so the answer
        // is no. The interval timer plays no part in this branch.
        if (state.attempts - state.attemptsAtLastIS < n) return d.verdict = InterstitialVerdict::AttemptsSince, d;
        if (state.rvCooldownTimer > 0) return d.verdict = InterstitialVerdict::RvCooldown, d;
        return d;
    }
    if (state.timer < state.interstitialDelay) return d.verdict = InterstitialVerdict::Interval, d;
    if (state.rvCooldownTimer > 0) return d.verdict = InterstitialVerdict::RvCooldown, d;
    return d;
}

std::string_view ToString(InterstitialVerdict verdict) {
    switch (verdict) {
        case InterstitialVerdict::Show: return "shown";
        case InterstitialVerdict::Vip: return "VIP";
        case InterstitialVerdict::NoAds: return "ad removal owned";
        case InterstitialVerdict::TooFewAttempts: return "too few attempts";
        case InterstitialVerdict::AttemptsSince: return "too few attempts since the last one";
        case InterstitialVerdict::RvCooldown: return "rewarded-ad cooldown";
        case InterstitialVerdict::Interval: return "interval not reached";
    }
    return "?";
}

std::string Describe(const InterstitialDecision& decision, const PacingState& s) {
    // Rounds down, so a wait of 29.9 out of 30 seconds reads as 29 and not as a full interval.
    auto num = [](float v) { return std::to_string(static_cast<int>(std::floor(v))); };
    switch (decision.verdict) {
        case InterstitialVerdict::Show: return "shown";
        case InterstitialVerdict::TooFewAttempts:
            return "skipped: too few attempts (" + std::to_string(s.savedAttempts) + ")";
        case InterstitialVerdict::AttemptsSince:
            return "skipped: " + std::to_string(s.attempts - s.attemptsAtLastIS) + " of " +
                   std::to_string(decision.n) + " attempts since the last one";
        case InterstitialVerdict::RvCooldown:
            return "skipped: rewarded-ad cooldown (" + num(s.rvCooldownTimer) + " s left)";
        case InterstitialVerdict::Interval:
            return "skipped: " + num(s.timer) + " of " + num(s.interstitialDelay) + " s since the last ad";
        default: return "skipped: " + std::string(ToString(decision.verdict));
    }
}

float InterstitialInterval(int is_interval, bool perDayHighToLow, bool perDayLowToHigh, int day) {
    // Day 0 gives 20 seconds, day 1 gives 30 and later days 40. The plain is_interval counts only
    // when both variants are off.
    if (perDayHighToLow) return day <= 0 ? 20.f : day == 1 ? 30.f : 40.f;
    if (perDayLowToHigh) return day <= 0 ? 60.f : day == 1 ? 50.f : 40.f;
    return static_cast<float>(is_interval);
}

DayCount CountDay(std::optional<int64_t> lastDay, int storedCurrentDay, int64_t today) {
    if (!lastDay) return {0, true};
    // Adds one however long the gap was: a stored count of 2 becomes 3 after one day or ten. The
    // result counts days played, not calendar days.
    if (today > *lastDay) return {storedCurrentDay + 1, true};
    // The same day again (or a clock set back): the days already counted still apply.
    return {std::max(storedCurrentDay, 0), false};
}

RetentionStep CountRetention(std::optional<int64_t> lastDay, int storedRetentionDay, int64_t today) {
    RetentionStep r;
    if (!lastDay) {
        r.retentionDay = 0;
        r.store = true;
        return r;
    }
    if (today <= *lastDay) {
        r.retentionDay = storedRetentionDay;
        return r;
    }
    r.retentionDay = storedRetentionDay + 1;
    r.store = true;
    // The event comes only on the step that raises the count, so a second start on the same day
    // sends none, provided the caller stored the day.
    if (r.retentionDay == 1 || r.retentionDay == 3 || r.retentionDay == 7 || r.retentionDay == 14)
        r.event = "Retention_D" + std::to_string(r.retentionDay);
    return r;
}

std::optional<std::string> MilestoneEvent(std::string_view prefix, int count, const std::vector<int>& milestones) {
    // Needs an exact match: a total that jumps from 19 to 21 gives no event for 20.
    if (std::find(milestones.begin(), milestones.end(), count) == milestones.end()) return std::nullopt;
    return std::string(prefix) + std::to_string(count);
}

std::optional<std::string> SessionTimeEvent(double minutes) {
    // Runs from the highest threshold down, so 12 minutes gives Session_time_10 alone.
    for (int threshold : {30, 20, 10, 5})
        if (minutes >= threshold) return "Session_time_" + std::to_string(threshold);
    return std::nullopt;
}

int64_t DayNumber(int64_t utcMs) {
    constexpr int64_t kDay = 86400000;
    // Integer division rounds toward zero, which would put -1 ms on day 0. The negative branch
    // rounds down instead, so -1 and -86400000 both land on day -1.
    return utcMs >= 0 ? utcMs / kDay : -((-utcMs + kDay - 1) / kDay);
}

}  // namespace sh::game
