/*
 * Pure functions over the charges and a few flags, with no state and no saving. A tap runs through
 * them in order: DecideTap() picks the action, AfterTap() gives the charges left and
 * ActivatesSuper() the strength. With 3 charges, 1 of them super, the first tap is SpendSuper and
 * leaves 2 and 0.
 */
#include "game/powerups/PowerupRules.h"

#include <algorithm>

namespace sh::game::powerups {

Charges Sanitize(int owned, int super, bool* changed) {
    Charges c{std::max(owned, 0), std::max(super, 0)};
    // Capped after the negatives are cleared, so owned -1 with super 3 ends as 0 and 0.
    c.super = std::min(c.super, c.owned);
    if (changed) *changed = c.owned != owned || c.super != super;
    return c;
}

TapAction DecideTap(bool onboarding, bool usedThisLevel, bool activeIsSuper, Charges c) {
    // Use in this level is tested first, so neither the free go nor a video can follow an
    // activation; only the upgrade remains.
    if (usedThisLevel) return !activeIsSuper && c.super > 0 ? TapAction::UpgradeToSuper : TapAction::None;
    if (onboarding) return TapAction::ActivateFree;
    if (c.owned <= 0) return TapAction::WatchVideo;
    return c.super > 0 ? TapAction::SpendSuper : TapAction::SpendRegular;
}

// Nothing is clamped here: the counts are at least 1 only because DecideTap() chose the action
// from these same charges.
Charges AfterTap(TapAction a, Charges c) {
    switch (a) {
        case TapAction::SpendRegular: return {c.owned - 1, c.super};
        // A super charge is also a charge: both counts drop.
        case TapAction::SpendSuper:
        case TapAction::UpgradeToSuper: return {c.owned - 1, c.super - 1};
        default: return c;
    }
}

bool ActivatesSuper(TapAction a) {
    return a == TapAction::SpendSuper || a == TapAction::UpgradeToSuper;
}

Charges GiveBack(Charges c, bool super) {
    return {c.owned + 1, c.super + (super ? 1 : 0)};
}

int TimerSeconds(bool timerActive, bool activeIsSuper, bool superOwned, int regular, int superValue) {
    // A running timer ignores what is owned: a regular one shows the regular value even with a
    // super charge left.
    return (timerActive ? activeIsSuper : superOwned) ? superValue : regular;
}

std::string TimerLabel(int seconds, bool fuelVariant) {
    return "+" + std::to_string(seconds) + (fuelVariant ? "" : "s");
}

int ComboRequiredAttempts(int ordinaryIndex, int minAttempts) {
    // The 3 holds for index 1 whatever `minAttempts` is.
    return ordinaryIndex == 1 ? 3 : minAttempts;
}

bool ComboDue(int attempts, int required) {
    return attempts == required;
}

std::string BoosterEvent(const std::string& name, int visualLevel, int attempts) {
    return "Booster:" + name + "_Level:" + std::to_string(visualLevel) + "_Attempt:" + std::to_string(attempts);
}

ButtonLook LookFor(bool onboarding, bool active, bool activeIsSuper, Charges c) {
    ButtonLook look;
    look.overlay = active;
    // An active button refuses taps (it rocks), unless a tap would upgrade it to super.
    look.clickable = !active || (!onboarding && !activeIsSuper && c.super > 0);
    if (onboarding) {
        look.freeIndicator = true;
        // Returns before the charges are looked at, so the free button shows no count, video icon
        // or super mark.
        return look;
    }
    look.countText = "x" + std::to_string(c.owned);
    look.superMark = active ? activeIsSuper : c.super > 0;
    if (c.owned <= 0) {
        look.videoIcon = true;
        // Once active, the video icon stays but its loading cover goes.
        look.videoLoading = !active;
    } else {
        look.count = true;
    }
    return look;
}

}  // namespace sh::game::powerups

namespace sh::game::powerups {

bool IntroductionDue(int session, int powerupOnboarding) {
    return session == powerupOnboarding;
}

}  // namespace sh::game::powerups
