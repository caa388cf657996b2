// Ad pacing, the store with its offer popups, VIP, the rating prompt and the no-network popup.
// The whole-run objects (ad pacing, rating prompt, purchase inbox) are made by the boot scene;
// a game scene started on its own makes them here.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/monetization/Advert.h"
#include "game/monetization/ConnectivityManager.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/MonetizationScreens.h"
#include "game/monetization/MonetizationStartUp.h"
#include "game/monetization/RatingManager.h"
#include "game/monetization/StoreScreen.h"
#include "game/monetization/StoreInbox.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/monetization/VipStatus.h"
#include "game/scenes/GameBuild.h"
#include "game/skins/ShopManager.h"
#include "game/weaponskins/WeaponsShop.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void CreateMonetizationSingletons(World& world) {
    if (!StoreInbox::instance) world.Create("StoreInbox")->AddComponent<StoreInbox>();
    if (!advert::instance) world.Create("advert")->AddComponent<advert>();
    if (!RatingManager::instance) world.Create("RatingManager")->AddComponent<RatingManager>();
}

namespace {
int InterstitialPlacement() {
    return ABTest::instance ? ABTest::instance->interstitial_placement : 0;
}
bool RatingAllowsInterstitial() {
    return !RatingManager::instance || RatingManager::instance->CanShowInterstitial();
}
}  // namespace

// The interstitial moments and the won-level count of the rating prompt (after the finish
// sequence's wiring, whose moments it takes).
void WireAdPacing(GameBuild& b) {
    CreateMonetizationSingletons(b.world);
    GameManager& gm = *b.gm;
    // The finish sequence names the moments at play's end and when the end screen opens; the
    // rating prompt keeps the end screen's one away from the level that makes it due.
    if (auto* finish = b.world.FindObjectOfType<FinishSequence>()) {
        finish->onInterstitialPlacement.Subscribe([](const char* placement) {
            if (!advert::instance) return;
            if (std::string_view(placement) != "TimerUp" && !RatingAllowsInterstitial()) return;
            advert::instance->ShowInterstitial(placement);
        });
    }
    gm.onLeavingEndScreen.Subscribe([] {
        if (advert::instance && InterstitialPlacement() == 2 && RatingAllowsInterstitial())
            advert::instance->ShowInterstitial("LevelEnd");
    });
    gm.onRestart.Subscribe([](bool won) {
        if (won && RatingManager::instance) RatingManager::instance->IncrementLevel();
    });
}

namespace {
// When the subscription starts, lapses or is restored, both skin shops re-check their VIP cards.
class VipCardsFollowSubscription : public Behaviour {
public:
    void Awake() override {
        listener_ = VipStatus::Listen([](bool) {
            if (ShopManager::instance) ShopManager::instance->CheckForVIP();
            if (WeaponsShop::instance) WeaponsShop::instance->CheckForVIP();
        });
    }
    void OnDestroy() override { VipStatus::Unlisten(listener_); }

private:
    int listener_ = 0;
};
}  // namespace

// The store screen, its offer popups and the VIP screens, opened from the start screen.
void WireStore(GameBuild& b) {
    GameObject* root = b.world.Create("Store");
    auto* store = root->AddComponent<IAPManager>();
    SetUpCatalogue(*store);
    auto* vip = root->AddComponent<SubscriptionManager>();
    root->AddComponent<VipCardsFollowSubscription>();
    StoreScreen* screen = BuildStoreScreen(b.world, b.canvas, *store, *vip);
    BuildOfferPopups(b.world, b.canvas, *store);
    BuildVipScreens(b.world, b.canvas, *vip);
    BuildStartScreenButtons(b.world, b.startPanel, *screen, *store, *vip);
    // The starter pack's weapon skin lives in the weapon skin shop.
    store->unlockStarterPackSkin = [](bool unlockedJustNow) {
        if (WeaponsShop::instance) WeaponsShop::instance->UnlockStarterPackSkin(unlockedJustNow);
    };
    store->onStoreChanged = [screen, store] {
        if (IAPManager::instance != store) return;
        screen->SetIAPProductCost();
        store->SetDiscountValues();
    };
    b.world.Create("MonetizationStartUp")->AddComponent<MonetizationStartUp>();
}

void WireRatingPrompt(GameBuild& b) {
    if (RatingManager::instance) BuildRatingPopup(b.world, b.canvas, *RatingManager::instance);
}

namespace {
// The autoplay bot is made after these areas; once everything has started it learns which
// offer popups to decline.
class DeclineOffersInAutoplay : public Behaviour {
public:
    void Start() override {
        AutoplayBot* bot = world().FindObjectOfType<AutoplayBot>();
        if (!bot) return;
        bot->popupsToClose.insert(bot->popupsToClose.end(), {
            {"Canvas/RatingPanel", "Canvas/RatingPanel/Popup/NoThanksButton"},
            {"Canvas/VipPanel", "Canvas/VipPanel/Popup/CloseButton"},
            {"Canvas/VipSuccessPanel", "Canvas/VipSuccessPanel/Popup/OkButton"},
            {"Canvas/StarterPackPopup", "Canvas/StarterPackPopup/Popup/CloseButton"},
            {"Canvas/SecondOfferPackPopup", "Canvas/SecondOfferPackPopup/Popup/CloseButton"},
            {"Canvas/BasicPackPopup", "Canvas/BasicPackPopup/Popup/CloseButton"},
            {"Canvas/PowerupPackPopup", "Canvas/PowerupPackPopup/Popup/CloseButton"},
        });
    }
};
}  // namespace

// Last, so the popup covers everything while there is no network.
void WireConnectivity(GameBuild& b) {
    auto* connectivity = b.world.Create("ConnectivityManager")->AddComponent<ConnectivityManager>();
    BuildNoNetworkPopup(b.world, b.canvas, *connectivity);
    if (b.context.autoplay) b.world.Create("DeclineOffersInAutoplay")->AddComponent<DeclineOffersInAutoplay>();
}

}  // namespace sh::game
