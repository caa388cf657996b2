/*
 * Opens and closes the store panel, counts the seconds it stays open and fills in the price
 * labels. Opening starts a repeating call that copies the count to the game controller, then
 * refreshes prices and discounts; closing stops it and puts the count into the analytics event.
 * The open_ flag makes a repeated open or close do nothing, which keeps timer and events paired.
 */
#include "game/monetization/StoreScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/StoreRules.h"
#include "game/services/LocalizationManager.h"

namespace sh::game {

bool StoreScreen::IsOpen() const {
    return open_;
}

void StoreScreen::IAPStoreOpened() {
    if (open_) return;
    open_ = true;
    if (panel) panel->SetActive(true);
    secondsOpen = 0;
    // The first tick comes after a full second, so closing after 3.7 s reports 3.
    InvokeRepeating("CalculateTimeSpentInStore", 1, 1, [this] {
        ++secondsOpen;
        if (GameManager::gm) GameManager::gm->_timeSpentInIAPStore = secondsOpen;
    });
    AdsAnalyticsService::Instance().DesignEvent("MenuOpened:IAPStore");
    SetIAPProductCost();
    if (IAPManager::instance) IAPManager::instance->SetDiscountValues();
}

void StoreScreen::IAPStoreClosed() {
    if (!open_) return;
    open_ = false;
    CancelInvoke("CalculateTimeSpentInStore");
    if (panel) panel->SetActive(false);
    AdsAnalyticsService::Instance().DesignEvent("MenuClosed:IAPStore:" + std::to_string(secondsOpen));
}

void WriteProductCosts(const std::vector<ProductCost>& costs) {
    IAPManager* store = IAPManager::instance;
    const bool ready = store && store->IsReady();
    std::string buy = LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage("Buy")
                                                    : std::string();
    // Covers both a missing localization manager and an empty translation.
    if (buy.empty()) buy = "BUY";
    for (const ProductCost& c : costs) {
        if (!c.text) continue;
        // A store that is not ready and an unknown product both end as nullopt and get the buy
        // text.
        auto p = ready ? store->Product(c.productId) : std::nullopt;
        c.text->SetText(p ? PriceText(p->currencyCode, p->price) : buy);
    }
}

void StoreScreen::SetIAPProductCost() {
    WriteProductCosts(_costTexts);
}

}  // namespace sh::game
