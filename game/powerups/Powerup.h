#pragma once
// One power-up button with its charges ("PowerupsOwned_{placementID}" counts them all,
// "..._Super" the super ones among them). A tap spends a charge (a super one first, for the
// stronger effect), or with none owned plays a rewarded video ("PowerUp_{placementID}");
// a second tap on an active regular power-up upgrades it with a super charge. The effect
// itself is the manager's: the button raises `onActivatedByButtonClick` with the super flag.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "game/powerups/PowerupRules.h"

namespace sh {
class RectTransform;
}

namespace sh::game {

class PowerUpButtonStyler;
class PowerUpButtonFeedback;

class Powerup : public Behaviour {
public:
    static std::string OwnedKey(const std::string& placementID) { return "PowerupsOwned_" + placementID; }
    static std::string SuperKey(const std::string& placementID) { return OwnedKey(placementID) + "_Super"; }

    // Scene wiring.
    PowerUpButtonStyler* styler = nullptr;
    PowerUpButtonStyler* stylerInPopup = nullptr;
    PowerUpButtonFeedback* feedback = nullptr;
    std::string placementID;

    // Raised when the button activates its power-up (true: the super one).
    Signal<bool> onActivatedByButtonClick;
    // Any tap (the onboarding's hand hides), and the onboarding's free go taken.
    Signal<> onClicked;
    Signal<> onOnboardingTaken;

    bool isOnboarding = false;
    bool isUpgradeUsed = false;  // activated in this level
    bool isActivePowerUpSuper = false;

    // The saved charges, made consistent (a mended value is logged and saved back).
    powerups::Charges Charges() const;
    void SetCharges(powerups::Charges c);

    void PowerupClicked();
    void AddOwnedAmount(int n);
    void AddOwnedAmountSuper(int n);
    // Flies `amount` icons from `position` (an anchored point in the flight layer) to the
    // button, or from over the element `from`.
    void PowerUpWonVisual(Vec2 position, int amount);
    void PowerUpWonVisual(const RectTransform* from, int amount);
    // The button shows as free and its next tap activates without a charge.
    void InitForOnboarding();
    // Shown as on, with the saved super flag, without spending (a power-up restored at level start).
    void MarkActivated(bool isSuper);
    // Activates as a tap would, spending nothing (the combo offer's reward).
    void ActivateWithoutCharge(bool isSuper) { Activate(isSuper); }
    // A charge back (an activation that found its power-up already on).
    void GiveBack(bool isSuper);
    void Refresh();

    void OnEnable() override;

private:
    void Activate(bool isSuper);
};

}  // namespace sh::game
