#pragma once
// The offer shown when gems are short: watch a rewarded ad for a few gems. The popup stays
// open after a claim; its close button appears after `iap_close_button_delay`. The gems are
// granted only from the rewarded-ad gateway's payout.

#include <string>

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
}

namespace sh::game {

class CurrencyManager;

class CurrencyRVPopup : public Behaviour {
public:
    GameObject* _RVPanel = nullptr;
    Transform* _RVPopup = nullptr;  // the popup body
    Text* _RVPopupText = nullptr;
    GameObject* _touchBlocker = nullptr;
    GameObject* _closeButton = nullptr;

    // The wallet the gems fly to (GameManager::diamondManager).
    CurrencyManager* gemWallet = nullptr;

    CurrencyRVPopup() = default;
    CurrencyRVPopup(const CurrencyRVPopup&) = delete;

    // `source` is "Skins" or "Weapons" (the shop that found gems short).
    void EnableRVPopup(const std::string& source);
    void ClaimClicked();
    void CloseClicked();

private:
    void Grant(int gems);
};

}  // namespace sh::game
