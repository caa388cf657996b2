#pragma once
// The store's arithmetic and popup rules as plain functions: discount labels, price and
// countdown texts, and when the starter pack and VIP popups open by themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sh::game {

// Whole-percent discount of `price` against `base`, rounded half to even; none when the base
// is not positive (a free or missing small pack would make every label meaningless).
std::optional<int> DiscountPercent(float base, float price);
// The discount badge: `format` with "{0}" for the percent (the language's "PercentOff"); a
// format without it gives the English "16% OFF".
std::string DiscountText(int percent, std::string_view format = "{0}% OFF");
// "USD 4.99".
std::string PriceText(const std::string& currencyCode, float price);
// Whole hours, minutes and seconds left: "47h:59m:05s"; negative counts as 0.
std::string CountdownText(double secondsLeft);
// Seconds left of a timed offer that started at `startMs` (Unix milliseconds) and runs for
// `lengthHours`, at `nowMs`: never below 0 and never above the offer's whole length, so a
// device clock set back before the start shows the full length rather than days more. The
// saved start is not touched (older builds read it as they always did); once the clock
// passes it again the countdown runs on from there.
double OfferSecondsLeft(int64_t startMs, int lengthHours, int64_t nowMs);

// What a start-up popup check decided.
enum class PopupDecision {
    NotDue,     // nothing this start
    Show,       // open it now
    ForceNext,  // due, but the level menu is open: open it at the next chance
};

// The starter pack and VIP popups share one shape of rule.
struct PopupRuleInput {
    bool forceShow = false;       // "...ForceShow" saved
    bool levelMenuOpen = false;
    bool tutorialLevel = false;
    bool alreadyShown = false;    // "...Shown" is 1
    int levelIndex = 0;
    int firstLaunchLevel = 0;     // the setting: due on this level index
    int launchCount = 0;          // the saved count of qualifying starts
    int launchCountSetting = 0;   // due when the count + 1 reaches it
    int secondsSinceRestart = 0;  // a start more than 20 s after the last restart is a new launch
};
struct PopupRuleResult {
    PopupDecision decision = PopupDecision::NotDue;
    bool clearForce = false;          // the forced showing is used up
    std::optional<int> newLaunchCount;  // the count to save
};
// The starter pack and VIP popups: a forced showing first; then, outside the tutorial level and
// while never shown, due on the first-launch level, or on a new launch once the count of new
// launches reaches the setting (each new launch short of it is counted).
PopupRuleResult StartupPopupRule(const PopupRuleInput& in);

// "7 days" until the store knows the time left; then its whole days, "1 day", "6 days".
std::string VipValidityText(std::optional<double> remainingSeconds);
// The same in the player's language: `oneDay` ("Days_One", "{0} day") below 2 days,
// `manyDays` ("Days_Many", "{0} days") from 2 days up, "{0}" standing for the count; a format
// without "{0}" gives the English text.
std::string VipValidityText(std::optional<double> remainingSeconds, std::string_view oneDay,
                            std::string_view manyDays);

}  // namespace sh::game
