/*
 * Pays gems for a rewarded video: the click asks the game manager for the video, and its callback
 * credits the wallet and reports the income.
 */
#include "game/offers/HomescreenGemOffer.h"

#include "engine/core/GameObject.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"

namespace sh::game {

void HomescreenGemOffer::Hide() {
    if (button) button->SetActive(false);
}

void HomescreenGemOffer::HomescreenGemRVClicked() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // This object may be gone when the video ends, so the callback holds a handle and checks it
    // before paying.
    Handle<HomescreenGemOffer> self = handle<HomescreenGemOffer>();
    gm->ShowRV(
        [self] {
            if (HomescreenGemOffer* o = self.Get()) o->HomescreenGemRVCallback();
        },
        "HomescreenGemRV");
}

void HomescreenGemOffer::HomescreenGemRVCallback() {
    // Without an ABTest instance the built-in default applies; zero or less pays nothing.
    const int gems = ABTest::instance ? ABTest::instance->homescreen_gems_rv_value : ABTestValues{}.homescreen_gems_rv_value;
    if (gems <= 0) return;
    CurrencyManager* wallet = gemWallet ? gemWallet : GameManager::gm ? GameManager::gm->diamondManager : nullptr;
    if (!wallet) return;
    paid += gems;
    wallet->SpawnCoins2D({0, 0, 0}, gems);
    AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Source, "Diamonds", static_cast<float>(gems),
                                                  "Homescreen", "RV");
}

}  // namespace sh::game
