#pragma once
// The power-ups' decisions as plain code: what a tap on a button does with the charges owned,
// what the button shows, the timer button's label, when the combo offer is due, and the
// events the power-ups send.

#include <string>

namespace sh::game::powerups {

// Charges of one power-up: `owned` counts all of them, super ones included; `super` is the
// super charges among them, so 0 <= super <= owned.
struct Charges {
    int owned = 0;
    int super = 0;
    bool operator==(const Charges&) const = default;
};

// Saved counts made consistent: negative counts are 0 and there are never more super
// charges than charges. `changed` tells whether anything had to be mended.
Charges Sanitize(int owned, int super, bool* changed = nullptr);

// What a tap on a power-up button does.
enum class TapAction {
    None,            // already active (and super, or no super charge to upgrade with)
    ActivateFree,    // the onboarding's free go
    WatchVideo,      // no charge owned: a rewarded video pays for a regular activation
    SpendRegular,    // one charge spent, regular activation
    SpendSuper,      // a super charge spent (it is also a charge), super activation
    UpgradeToSuper,  // active and regular: one super charge spent, activated again as super
};
TapAction DecideTap(bool onboarding, bool usedThisLevel, bool activeIsSuper, Charges c);
// The charges after the tap's spending (none for the free go and the video).
Charges AfterTap(TapAction a, Charges c);
// Whether the tap's activation is the super one.
bool ActivatesSuper(TapAction a);

// A charge given back when an activation found its power-up already on: a super activation
// gives back a super charge, which is also a charge.
Charges GiveBack(Charges c, bool super);

// The timer button's seconds: the super value when (the timer is active ? it is super : a
// super timer charge is owned), else the regular value.
int TimerSeconds(bool timerActive, bool activeIsSuper, bool superOwned, int regular, int superValue);
// "+5s"; the fuel variant leaves the "s" off.
std::string TimerLabel(int seconds, bool fuelVariant);

// Failed attempts in a row that bring the combo offer: 3 on the second ordinary level
// (ordinary index 1), else `minAttempts` (5 by default).
int ComboRequiredAttempts(int ordinaryIndex, int minAttempts = 5);
// The offer shows exactly when the streak equals the required count (it is raised past it
// once shown, so one streak shows it once).
bool ComboDue(int attempts, int required);

// "Booster:Magnet_Level:{n}_Attempt:{a}" and its timer and speed twins.
std::string BoosterEvent(const std::string& name, int visualLevel, int attempts);

// What a power-up button shows.
struct ButtonLook {
    bool freeIndicator = false;
    bool videoIcon = false;
    bool videoLoading = false;  // the loading overlay checks for an ad (shown while none is ready)
    bool count = false;
    std::string countText;
    bool superMark = false;
    bool overlay = false;  // the "active" cover
    bool clickable = true;  // false: a tap only rocks the button
    bool operator==(const ButtonLook&) const = default;
};
ButtonLook LookFor(bool onboarding, bool active, bool activeIsSuper, Charges c);

}  // namespace sh::game::powerups

namespace sh::game::powerups {

// The power-up introduction opens at exactly the session the power-ups arrive at.
bool IntroductionDue(int session, int powerupOnboarding);

}  // namespace sh::game::powerups
