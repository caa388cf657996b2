/*
 * Works out store labels, offer times and popup decisions from arguments alone. Nothing is loaded
 * or saved here: StartupPopupRule only reports which flag to clear and which count to store, and
 * its caller does so. Functions that take a translated format fall back to English when it has no
 * "{0}".
 */
#include "game/monetization/StoreRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

namespace sh::game {

std::optional<int> DiscountPercent(float base, float price) {
    // Written as a negation so that NaN is refused along with zero and negative bases.
    if (!(base > 0.0f)) return std::nullopt;
    // A base of 6 and a price of 4.5 give 1.5 / 6 * 100 = 25; a price above the base gives a
    // negative percent.
    const double percent = (static_cast<double>(base) - price) / base * 100.0;
    const int saved = std::fegetround();
    // nearbyint follows the thread's rounding mode, so the mode is set for this one call and then
    // put back. 12.5 becomes 12 and 13.5 becomes 14.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(percent);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

std::string DiscountText(int percent, std::string_view format) {
    std::string text(format);
    const size_t at = text.find("{0}");
    if (at == std::string::npos) return std::to_string(percent) + "% OFF";
    return text.replace(at, 3, std::to_string(percent));
}

std::string PriceText(const std::string& currencyCode, float price) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(price));
    return currencyCode + " " + buf;
}

std::string CountdownText(double secondsLeft) {
    const long long total = secondsLeft > 0 ? static_cast<long long>(secondsLeft) : 0;
    char buf[48];
    // 3725 s gives "01h:02m:05s". Hours do not roll over into days.
    std::snprintf(buf, sizeof buf, "%02lldh:%02lldm:%02llds", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

double OfferSecondsLeft(int64_t startMs, int lengthHours, int64_t nowMs) {
    // Multiplied in 64 bits, since 597 hours in milliseconds already exceed an int. A negative
    // length becomes 0, which also keeps the clamp's bounds in order.
    const int64_t lengthMs = static_cast<int64_t>(std::max(lengthHours, 0)) * 3600 * 1000;
    const int64_t left = std::clamp<int64_t>(startMs + lengthMs - nowMs, 0, lengthMs);
    return static_cast<double>(left) / 1000.0;
}

namespace {
PopupRuleResult Due(const PopupRuleInput& in, PopupRuleResult r) {
    r.decision = in.levelMenuOpen ? PopupDecision::ForceNext : PopupDecision::Show;
    return r;
}
}  // namespace

PopupRuleResult StartupPopupRule(const PopupRuleInput& in) {
    PopupRuleResult r;
    // A forced showing skips the tutorial and already-shown tests. With the menu open it falls
    // through to the ordinary rule and clearForce stays false.
    if (in.forceShow && !in.levelMenuOpen) {
        r.decision = PopupDecision::Show;
        r.clearForce = true;
        return r;
    }
    if (in.tutorialLevel || in.alreadyShown) return r;
    if (in.levelIndex == in.firstLaunchLevel) return Due(in, r);
    if (in.secondsSinceRestart > 20) {
        // With a setting of 3 and a saved count of 1, the new count 2 is reported; at the next new
        // launch 2 + 1 = 3 is due and no count is reported.
        if (in.launchCount + 1 == in.launchCountSetting) return Due(in, r);
        r.newLaunchCount = in.launchCount + 1;
    }
    return r;
}

namespace {
long long ValidDays(std::optional<double> remainingSeconds) {
    // Part days are dropped: 129600 s is 1.5 days and gives 1, and less than a day gives 0.
    return remainingSeconds ? static_cast<long long>(std::floor(*remainingSeconds / 86400.0)) : 7;
}
}  // namespace

std::string VipValidityText(std::optional<double> remainingSeconds) {
    const long long days = ValidDays(remainingSeconds);
    return std::to_string(days) + " day" + (days >= 2 ? "s" : "");
}

std::string VipValidityText(std::optional<double> remainingSeconds, std::string_view oneDay,
                            std::string_view manyDays) {
    const long long days = ValidDays(remainingSeconds);
    std::string text(days < 2 ? oneDay : manyDays);
    const size_t at = text.find("{0}");
    // The call with one argument picks the English overload, so this is no recursion.
    if (at == std::string::npos) return VipValidityText(remainingSeconds);
    return text.replace(at, 3, std::to_string(days));
}

}  // namespace sh::game
