/*
 * Keeps the game's VIP state in step with the store and drives the offer and success panels. IsVip
 * reads the product through IAPManager into _isSubscriptionValid, and ApplyVipEverywhere passes a
 * state to the controller, VipStatus and the ads. InitSubscription waits for the store at scene
 * start, applies the state and lets StartupPopupRule decide on the offer. A purchase enters
 * through SubscriptionSuccess and a restore through RestorePurchasesSuccessCallback, and both
 * share SubscriptionSuccessCallback.
 */
#include "game/monetization/SubscriptionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/monetization/Advert.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/StoreRules.h"
#include "game/monetization/VipStatus.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/ui/Feedback.h"

namespace sh::game {

SubscriptionManager* SubscriptionManager::instance = nullptr;

namespace {
// Scene objects may be left unwired, so a null one is skipped.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
std::optional<StoreProduct> VipProduct() {
    return IAPManager::instance ? IAPManager::instance->FetchVipProduct() : std::nullopt;
}
}  // namespace

void SubscriptionManager::Awake() {
    ClaimSceneInstance(instance, this);
    FetchWords();
    if (LocalizationManager::Instance)
        languageListener_ = LocalizationManager::Instance->OnLanguageChanged.AddListener([this] { FetchWords(); });
}

void SubscriptionManager::OnDestroy() {
    // The listener captures this, so it must be removed before the object goes away.
    if (languageListener_ && LocalizationManager::Instance)
        LocalizationManager::Instance->OnLanguageChanged.RemoveListener(languageListener_);
    ReleaseInstance(instance, this);
}

void SubscriptionManager::FetchWords() {
    if (!LocalizationManager::Instance) return;
    // An empty translation leaves the word already held, so a label does not lose a part of its
    // text.
    auto word = [](const char* key, std::string& into) {
        std::string text = LocalizationManager::Instance->GetTextInCurrentLanguage(key);
        if (!text.empty()) into = text;
    };
    word("VipCost", localized_text1);
    word("Then", localized_text2);
    word("Week", localized_text3);
    word("Days_One", dayWord_);
    word("Days_Many", daysWord_);
}

std::string SubscriptionManager::PriceLine(const StoreProduct& p) {
    // For 4.99 in USD the second line is localized_text2, a space, "USD 4.99/" and
    // localized_text3.
    return localized_text1 + "\n" + localized_text2 + " " + PriceText(p.currencyCode, p.price) + "/" +
           localized_text3;
}

void SubscriptionManager::ApplyVipEverywhere(bool vip) {
    if (GameManager::gm) GameManager::gm->isVip = vip;
    VipStatus::Set(vip);
    // The ads come last, when the controller and VipStatus already hold the new state.
    if (advert::instance) advert::instance->CheckForVIP();
}

void SubscriptionManager::IsVip() {
    auto p = VipProduct();
    // A missing product or missing subscription data counts as not subscribed.
    _isSubscriptionValid = p && p->subscription && p->subscription->isSubscribed;
    // Marked as known only when the store is ready, so a "no" read too early does not pass for the
    // store's answer.
    if (IAPManager::instance && IAPManager::instance->IsReady()) VipStatus::MarkKnown();
    if (GameManager::gm) GameManager::gm->isVip = _isSubscriptionValid;
    VipStatus::Set(_isSubscriptionValid);
}

void SubscriptionManager::CheckSubscription() {
    IsVip();
    ApplyVipEverywhere(_isSubscriptionValid);
    // The button is only ever hidden here; a subscription that is not valid does not bring it
    // back.
    if (_isSubscriptionValid) Show(_vipButtonOnCard, false);
}

// The callback runs at the end whether or not a popup came up. It gets true only if the offer
// opened, and MonetizationStartUp then holds back the starter pack.
Routine SubscriptionManager::InitSubscription(std::function<void(bool shown)> callback) {
    double waited = 0;
    IAPManager* store = IAPManager::instance;
    // The 5 seconds are counted in unscaled time, so a stopped or slowed game clock does not
    // stretch the wait. The manager is looked up again each frame because it may appear or change
    // meanwhile.
    while ((!store || !store->IsReady()) && waited < 5.0) {
        co_await NextFrame();
        waited += time().unscaledDeltaTime;
        store = IAPManager::instance;
    }
    GameManager* gm = GameManager::gm;
    // Read after the wait, during which the player may have started the level. The VIP state is
    // still applied then, but no offer opens over the running game.
    const bool started = gm && gm->_hasGameStarted;
    bool shown = false;
    if (store && store->IsReady()) {
        IsVip();
    } else if (!VipStatus::Known()) {
        Log::Warning("VIP: the store is not ready; the subscription counts as inactive for now");
        // The wait ran out without an answer; marking the state as known keeps code that asks
        // Known from staying undecided.
        VipStatus::MarkKnown();
    }
    ApplyVipEverywhere(_isSubscriptionValid);
    if (!started && store && store->IsReady()) {
        CheckSubscription();
        if (!_isSubscriptionValid) {
            PopupRuleInput in;
            in.forceShow = SaveManager::LoadBool(KEY_VIP_FORCE_SHOW, false);
            in.levelMenuOpen = levelMenuOpen;
            in.tutorialLevel = gm && gm->isLevel0;
            in.alreadyShown = SaveManager::LoadInt(KEY_VIP_SHOWN, 0) != 0;
            in.levelIndex = gm && gm->levelManager ? gm->levelManager->level : 0;
            in.firstLaunchLevel = ABTest::Current().vip_first_launch_level;
            in.launchCount = SaveManager::LoadInt(KEY_FIRST_VIP_LAUNCH, 0);
            in.launchCountSetting = ABTest::Current().vip_launch_count;
            // Without a controller this is 0, which is not above the rule's 20 s, so no launch is
            // counted.
            in.secondsSinceRestart = gm ? gm->timeSinceLastSession : 0;
            const PopupRuleResult r = StartupPopupRule(in);
            if (r.newLaunchCount) SaveManager::SaveInt(KEY_FIRST_VIP_LAUNCH, *r.newLaunchCount);
            if (r.clearForce) SaveManager::SaveBool(KEY_VIP_FORCE_SHOW, false);
            if (r.decision == PopupDecision::Show) {
                auto product = VipProduct();
                ShowVIPPopup(product);
                // ShowVIPPopup does nothing without a product, so a start where it was missing is
                // not saved as a showing.
                shown = product.has_value();
                if (shown) SaveManager::SaveInt(KEY_VIP_SHOWN, 1);
            } else if (r.decision == PopupDecision::ForceNext) {
                // The saved flag lets a later start open the offer whatever the level or launch
                // count, once the menu is closed.
                SaveManager::SaveBool(KEY_VIP_FORCE_SHOW, true);
            }
        }
    }
    if (callback) callback(shown);
}

void SubscriptionManager::ShowVIPPopup(const std::optional<StoreProduct>& product) {
    if (!product) return;
    FetchWords();  // the language may have changed since the listener was (or could not be) set
    if (_costInfo) _costInfo->SetText(PriceLine(*product));
    Show(_vipSubscriptionPanel, true);
    Show(vipCloseButton, false);
    // The panel opens without its close button, which follows after the configured delay. The call
    // is named so that VIPButtonClicked can cancel it.
    Invoke("EnableVipCloseButton", ABTest::Current().iap_close_button_delay, [this] { EnableVipCloseButton(); });
    AdsAnalyticsService::Instance().DesignEvent("IAPsuggested:VIP");
}

void SubscriptionManager::VIPButtonClicked() {
    // A subscriber gets the success panel instead of an offer to buy again.
    if (_isSubscriptionValid) {
        Show(_vipSuccessPanel, true);
        return;
    }
    auto product = VipProduct();
    if (!product) {
        Log::Warning("VIP: the subscription is not in the store's catalogue; nothing to show");
        return;
    }
    FetchWords();  // the language may have changed since the listener was (or could not be) set
    if (_costInfo) _costInfo->SetText(PriceLine(*product));
    Show(_vipSubscriptionPanel, true);
    // Here the player opened the panel, so the close button shows at once and a delayed call still
    // pending from the start-up popup is dropped.
    CancelInvoke("EnableVipCloseButton");
    Show(vipCloseButton, true);
    AdsAnalyticsService::Instance().DesignEvent("IAPsuggested:VIP");
}

void SubscriptionManager::VIPCloseClicked() {
    Show(vipCloseButton, false);
    Show(_vipSubscriptionPanel, false);
}

void SubscriptionManager::EnableVipCloseButton() {
    Show(vipCloseButton, true);
}

void SubscriptionManager::CloseSuccessPanel() {
    Show(_vipSuccessPanel, false);
}

void SubscriptionManager::RestorePurchasesClicked() {
    if (IAPManager::instance) IAPManager::instance->RestoreAllPurchases();
}

// Shared by purchase and restore. Both refresh the state, the validity text and the buttons; only
// subscribedNow opens the success panel.
void SubscriptionManager::SubscriptionSuccessCallback(const StoreProduct& product, bool subscribedNow) {
    const bool subscribed = product.subscription && product.subscription->isSubscribed;
    // Taken from the product passed in, without asking the store again through IsVip.
    _isSubscriptionValid = subscribed;
    Show(_vipSubscriptionPanel, false);
    FetchWords();
    // With 6.5 days left the text counts 6; with no subscription data or no time left given, it
    // counts 7.
    if (_vipValidity)
        _vipValidity->SetText(VipValidityText(
            product.subscription ? product.subscription->remainingSeconds : std::nullopt, dayWord_, daysWord_));
    if (subscribedNow) {
        Show(_vipSuccessPanel, true);
        if (_vipSuccessPopup) feedback::PopIn(_vipSuccessPopup->transform(), 0.2f);
    }
    // These elements follow the state both ways, while the two buttons below are only hidden.
    for (GameObject* o : _vipActiveButtonElements) Show(o, subscribed);
    if (subscribed) {
        Show(_vipButtonOnCard, false);
        if (IAPManager::instance) Show(IAPManager::instance->noAdsButton, false);
    }
    ApplyVipEverywhere(subscribed);
}

void SubscriptionManager::SubscriptionSuccess(const StoreProduct& product) {
    SubscriptionSuccessCallback(product, true);
    GameManager* gm = GameManager::gm;
    // The gems are granted here and not in the shared callback, so restoring a subscription does
    // not pay them out again.
    if (gm && gm->diamondManager) gm->diamondManager->UpdateCurrency(kNewSubscriptionGems, true, true, false);
    AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Source, GameManager::KEY_DIAMONDS,
                                                  kNewSubscriptionGems, "IAP", "VIP");
}

void SubscriptionManager::RestorePurchasesSuccessCallback() {
    auto p = VipProduct();
    // The restore signal brings no product, so it is fetched. If it is not subscribed, panels,
    // buttons and state stay as they were.
    if (p && p->subscription && p->subscription->isSubscribed) SubscriptionSuccessCallback(*p, false);
}

}  // namespace sh::game
