#pragma once
// How a power-up button looks: the charges owned ("x2"), the video icon and its loading
// cover when none is owned, the super mark, the onboarding's "FREE", and the cover that
// says the power-up is on (the button takes no clicks then). The panel's button and its twin
// in the power-up popup each have one; `Powerup::Refresh` pushes the state to both.

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
}

namespace sh::game {

class ButtonAnimator;
class RVLoadingOverlay;

class PowerUpButtonStyler : public Behaviour {
public:
    // Scene wiring.
    GameObject* rvIcon = nullptr;
    Text* gemsCostText = nullptr;
    GameObject* freeIndicator = nullptr;
    Text* ownedCountText = nullptr;
    GameObject* ownedCountBadge = nullptr;  // the pill behind the count, shown with it
    GameObject* superIndicator = nullptr;
    ButtonAnimator* buttonAnimator = nullptr;
    RVLoadingOverlay* rvLoadingOverlay = nullptr;
    GameObject* buttonOverlay = nullptr;

    int PowerupsOwned = 0;
    int SuperPowerupsOwned = 0;
    bool IsPowerUpActive = false;
    bool IsActivePowerUpSuper = false;
    bool isOnboarding = false;

    // Redraws the button from the fields above.
    void Refresh();
};

}  // namespace sh::game
