#include "game/monetization/StoreScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/StoreRules.h"

namespace sh::game {

bool StoreScreen::IsOpen() const {
    return open_;
}

void StoreScreen::IAPStoreOpened() {
    if (open_) return;
    open_ = true;
    if (panel) panel->SetActive(true);
    secondsOpen = 0;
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

void StoreScreen::SetIAPProductCost() {
    IAPManager* store = IAPManager::instance;
    if (!store || !store->IsReady()) return;
    for (const ProductCost& c : _costTexts) {
        if (!c.text) continue;
        if (auto p = store->Product(c.productId)) c.text->SetText(PriceText(p->currencyCode, p->price));
    }
}

}  // namespace sh::game
