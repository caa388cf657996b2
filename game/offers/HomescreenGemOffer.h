#pragma once
// The homescreen gem button: a rewarded video ("HomescreenGemRV") pays `homescreen_gems_rv_value`
// gems, which fly to the gem counter, with the resource event. Start-up and play start hide
// the button and nothing shows it again in this game, so it stays a door for later use.

#include "engine/core/Behaviour.h"

namespace sh::game {

class CurrencyManager;

class HomescreenGemOffer : public Behaviour {
public:
    GameObject* button = nullptr;
    CurrencyManager* gemWallet = nullptr;
    int paid = 0;  // gems this button paid in this scene

    void Hide();
    void HomescreenGemRVClicked();
    void HomescreenGemRVCallback();
};

}  // namespace sh::game
