/*
 * Runs the monetization steps of a scene start. Start touches the store and the VIP state at once,
 * then leaves the rest to the coroutine Run. There the popup steps pass their outcome on through
 * ratingShown, vipShown and starterShown, and a later offer is tried only while the earlier flags
 * are false. A manager that does not exist just has its step skipped.
 */
#include "game/monetization/MonetizationStartUp.h"

#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/monetization/Advert.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/RatingManager.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

void MonetizationStartUp::Start() {
    if (IAPManager::instance) {
        IAPManager::instance->InitStore();
        IAPManager::instance->CheckStarterPackAvailability();
        IAPManager::instance->UpdateNoAdsUI();
    }
    // IsVip returns nothing; it is called because it stores the subscription state in the game
    // controller and VipStatus.
    if (SubscriptionManager::instance) SubscriptionManager::instance->IsVip();
    StartCoroutine(Run());
}

Routine MonetizationStartUp::Run() {
    GameManager** gm = &GameManager::gm;
    // The lambda holds the address of the static pointer, so each poll sees the current
    // controller. A null controller ends the wait instead of blocking the steps below.
    co_await WaitUntil([gm] { return !*gm || (*gm)->StartUpDone(); });
    if (advert::instance) {
        advert::instance->FetchABValues();
        advert::instance->CheckForVIP();
    }

    // Rating.
    if (RatingManager* r = RatingManager::instance) {
        const bool menuOpen = r->levelMenuOpen;
        if (r->ShouldShowPopup() && menuOpen) SaveManager::SaveBool(KEY_FORCE_RATING_POPUP, true);
        // With the menu open, CheckForRating returns early, so a due prompt only leaves its saved
        // flag. With the menu closed, that flag opens the prompt whatever the level count is.
        if (!SaveManager::LoadBool(KEY_FORCE_RATING_POPUP, false) || menuOpen) {
            const bool wasShowing = r->IsShowing();
            r->CheckForRating();
            // Comparing before and after leaves out a panel that was already open.
            ratingShown = !wasShowing && r->IsShowing();
        } else {
            r->ShowRatingPopup();
            SaveManager::SaveBool(KEY_FORCE_RATING_POPUP, false);
            ratingShown = true;
        }
    }

    // Offers: one popup that opens by itself per start.
    if (SubscriptionManager* vip = SubscriptionManager::instance; vip && !ratingShown) {
        bool* shown = &vipShown;
        co_await StartCoroutine(vip->InitSubscription([shown](bool s) { *shown = s; }));
    }
    if (IAPManager* store = IAPManager::instance; store && !ratingShown && !vipShown) {
        bool* shown = &starterShown;
        co_await StartCoroutine(store->CheckForStarterPackPopup([shown](bool s) { *shown = s; }));
    }
    const bool secondOffer = ABTest::instance && ABTest::instance->SecondOfferPack;
    if (IAPManager* store = IAPManager::instance; store && secondOffer && !ratingShown && !vipShown && !starterShown)
        co_await StartCoroutine(store->CheckForSecondOfferPack());
    done_ = true;
}

}  // namespace sh::game
