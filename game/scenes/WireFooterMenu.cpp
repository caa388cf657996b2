// The footer bar: shown on the start screen with `footerMenu` (outside the tutorial level),
// hidden when play starts. It opens the store screen and the two skin shops, and trades
// places with the banner ad.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/footer/FooterMenuBuilder.h"
#include "game/footer/FooterMenuManager.h"
#include "game/monetization/Advert.h"
#include "game/monetization/StoreScreen.h"
#include "game/monetization/VipStatus.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/skins/ShopManager.h"
#include "game/weaponskins/WeaponsShop.h"

namespace sh::game {

void WireFooterMenu(GameBuild& b) {
    FooterMenuManager* menu = BuildFooterMenu(b.world, b.canvas, b.context.renderer);
    GameManager* gm = b.gm;
    StoreScreen* store = b.world.FindObjectOfType<StoreScreen>(true);  // on its hidden panel
    if (store) {
        menu->iapShopPanel = store->panel;
        menu->openStore = [store] { store->IAPStoreOpened(); };
        menu->closeStore = [store] { store->IAPStoreClosed(); };
    }
    menu->openWeaponsShop = [] {
        if (WeaponsShop::instance) WeaponsShop::instance->OpenShop();
    };
    menu->closeWeaponsShop = [] {
        if (WeaponsShop::instance) WeaponsShop::instance->CloseShop();
    };
    menu->openHoleShop = [] {
        if (ShopManager::instance) ShopManager::instance->OpenShop();
    };
    menu->closeHoleShop = [] {
        if (ShopManager::instance) ShopManager::instance->CloseShop();
    };
    menu->weaponsShopOpen = [] {
        WeaponsShop* s = WeaponsShop::instance;
        return s && s->_shopPanel && s->_shopPanel->activeInHierarchy();
    };
    menu->holeShopOpen = [] {
        ShopManager* s = ShopManager::instance;
        return s && s->_shopPanel && s->_shopPanel->activeInHierarchy();
    };
    menu->hideBanner = [] {
        if (advert::instance) advert::instance->footerMenuOpen = true;
        AdsAnalyticsService::Instance().HideBanner();
    };
    menu->showBanner = [] {
        if (advert::instance) advert::instance->footerMenuOpen = false;
        AdsAnalyticsService::Instance().ShowBanner();
    };
    menu->ownsNoAdsOrVip = [gm] {
        return (advert::instance && advert::instance->OwnsNoAds()) || gm->isVip || VipStatus::IsVip();
    };
    menu->weaponsShopActive = [gm] { return gm->canShowWeaponShop; };
    menu->holeShopActive = [gm] { return gm->canShopShop; };
    menu->levelIndex = [gm] { return gm->levelManager ? gm->levelManager->levelIndex : 0; };
    // The bar takes the place of the start screen's store and shop buttons.
    for (const char* name : {"StoreButton", "SkinShopButton", "WeaponShopButton"})
        if (Transform* t = b.startPanel->Find(name)) menu->objectsToHide.push_back(t->gameObject());

    // The upgrade buttons, the gear and the zoom button stand above the bar while it shows.
    menu->liftBy = 190;
    for (const char* path : {"UpgradePanel", "StartPanel/SettingsButton", "HUD/ZoomButton"})
        if (Transform* t = b.canvas->Find(path))
            if (auto* r = t->gameObject()->GetComponent<RectTransform>()) menu->objectsToLift.push_back(r);
    gm->onStartScreenLayout.Subscribe([menu, gm] {
        if (FooterMenuManager::instance == menu && ABTest::Current().footerMenu && !gm->isLevel0) menu->ShowFooterMenu();
    });
    gm->onPlayStarted.Subscribe([menu] {
        if (FooterMenuManager::instance == menu && ABTest::Current().footerMenu) menu->HideFooterMenu();
    });
}

}  // namespace sh::game
