/*
 * Turns the store's answers into ownership, coins, gems and power-ups, and runs two offers that
 * end by the clock. InitStore hooks up the store signals and the purchase inbox; after that, Buy
 * notes a product id in the save and asks the store, and the answer comes back through
 * OnPurchaseEvent. The Init methods apply ownership alone and can run any number of times, while
 * the PurchaseSuccess methods add a pack's contents and run only when the id could be taken off
 * the saved list. Offer dates and flags also live in the save, and Update ends each offer when its
 * time is up.
 */
#include "game/monetization/IAPManager.h"

#include <algorithm>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/data/Preferences.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/monetization/Advert.h"
#include "game/monetization/StoreInbox.h"
#include "game/monetization/StoreRules.h"
#include "game/monetization/StoreScreen.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"

namespace sh::game {

IAPManager* IAPManager::instance = nullptr;

namespace {
AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}
Preferences& Prefs() {
    return SaveManager::PreferencesStore();
}
constexpr int64_t kHourMs = 3600 * 1000;
// Scene references start as null and may stay unset, so the null check here spares every caller
// its own.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void IAPManager::Awake() {
    ClaimSceneInstance(instance, this);
}

// An offer saved as on sale comes back with its saved date, and Update ends it if its hours ran
// out in the meantime. With the SecondOfferPack test off, this writes 0 over the saved flag.
void IAPManager::Start() {
    // Second offer at start: still on sale from an earlier run?
    SetSecondOfferOnSale(ABTest::Current().SecondOfferPack && SaveManager::LoadInt(KEY_CAN_BUY_SECOND_OFFER, 0) == 1);
}

void IAPManager::OnDestroy() {
    AdsAnalyticsService& s = Service();
    // Each pair holds the signal's number from InitStore and the subscription id. Two of the
    // handlers capture this, so a signal arriving after the manager is gone would call into a
    // destroyed object. A signal added in InitStore needs its own case here.
    for (auto [signal, id] : listeners_) {
        switch (signal) {
            case 0: s.OnStoreInitialized.Unsubscribe(id); break;
            case 1: s.OnProductsRetrieved.Unsubscribe(id); break;
            case 2: s.OnStoreInitializeFailed.Unsubscribe(id); break;
        }
    }
    listeners_.clear();
    if (StoreInbox::instance && subscribed_) StoreInbox::instance->Detach(this);
    ReleaseInstance(instance, this);
}

// Store start.

void IAPManager::InitStore() {
    AdsAnalyticsService& s = Service();
    // A repeated InitStore call skips this block, so no signal gets a second handler. The handlers
    // go in before InitializeStore is called, so even an answer given during that call is heard.
    if (!subscribed_) {
        subscribed_ = true;
        listeners_.push_back({0, s.OnStoreInitialized.Subscribe([this] {
                                  isReady_ = true;
                                  InitAllProducts();
                              })});
        listeners_.push_back({1, s.OnProductsRetrieved.Subscribe([this] { InitAllProducts(); })});
        listeners_.push_back({2, s.OnStoreInitializeFailed.Subscribe([] {
                                  Log::Warning("Store: initialise failed; no prices, offers or purchases this run");
                              })});
        if (StoreInbox::instance)
            StoreInbox::instance->Attach(this, [this](const PurchaseEvent& e) { OnPurchaseEvent(e); });
        else
            Log::Warning("Store: no purchase inbox; purchase answers cannot reach the game");
    }
    // With a store that is already initialised there is no signal to wait for, so the products are
    // read right away.
    if (!s.IsStoreInitialized()) {
        s.InitializeStore();
        return;
    }
    isReady_ = true;
    InitAllProducts();
}

void IAPManager::InitAllProducts() {
    // The products signal can arrive before the store counts as ready; the call is then dropped,
    // and the initialised signal makes it again.
    if (!isReady_) return;
    allStoreProducts.clear();
    for (const StoreProduct& p : Service().GetAllProducts()) {
        Log::Info("Product ID = ", p.id);
        allStoreProducts[p.id] = p;
        // Only these four products carry ownership that has to be applied again on each refresh.
        // The others are just kept in the map.
        if (p.id == KEY_NOADS) InitNoAds(p);
        else if (p.id == KEY_STARTERPACK) InitStarterPack(p);
        else if (p.id == KEY_BASICPACK) InitBasicPack(p);
        else if (p.id == KEY_VIP) InitSubscription(p);
    }
    // Said once a run: the catalogue does not change between scene loads.
    static std::set<std::string> reported;
    // insert().second is true only the first time an id goes into the set, so an id missing on
    // every refresh is still logged once. The set is static and outlives this manager.
    for (const std::string* id : {&KEY_NOADS, &KEY_STARTERPACK, &KEY_BASICPACK, &KEY_POWERUPPACK,
                                  &KEY_SECONDOFFERPACK, &KEY_VIP})
        if (!allStoreProducts.count(*id) && reported.insert(*id).second)
            Log::Warning("Store: product \"", *id, "\" is not in the store's catalogue; it cannot be bought");
    Changed();
}

// Asks the service each time instead of reading allStoreProducts, so callers get its current
// answer. The result is empty until the store is ready, so callers must check it.
std::optional<StoreProduct> IAPManager::Product(const std::string& id) const {
    if (!isReady_) return std::nullopt;
    return Service().GetProduct(id);
}

std::optional<StoreProduct> IAPManager::FetchVipProduct() const {
    return Product(KEY_VIP);
}

// The product passed in need not be the no-ads one: the starter and basic packs hand over
// themselves, since owning either also removes ads. Nothing here turns the ownership off again
// when a product is inactive.
void IAPManager::InitNoAds(const StoreProduct& p) {
    if (!p.purchaseActive) return;
    // Without an advert object in the scene the ownership goes straight to the save, under the
    // same key UpdateNoAdsUI reads in that case.
    if (advert::instance)
        advert::instance->SetOwnsNoAds(true);
    else
        SaveManager::SaveInt(advert::KEY_NOADS, 1);
    Show(noAdsButton, false);
}

// Runs for an owner at every catalogue refresh, so the skin callback gets false here;
// StarterPackPurchaseSuccess calls it again with true after a fresh purchase.
void IAPManager::InitStarterPack(const StoreProduct& p) {
    if (!p.purchaseActive) return;
    InitNoAds(p);
    Show(starterPackCard, false);
    UpdateNoAdsUI();
    if (unlockStarterPackSkin) unlockStarterPackSkin(false);
}

void IAPManager::InitBasicPack(const StoreProduct& p) {
    if (!p.purchaseActive) return;
    InitNoAds(p);
    UpdateNoAdsUI();
    Show(basicPackCard, false);
}

// Goes by the subscription record's isSubscribed, not by purchaseActive as the packs do. A product
// without such a record is skipped.
void IAPManager::InitSubscription(const StoreProduct& p) {
    if (p.subscription && p.subscription->isSubscribed && SubscriptionManager::instance)
        SubscriptionManager::instance->SubscriptionSuccessCallback(p, false);
}

void IAPManager::UpdateNoAdsUI() {
    const bool owned = advert::instance ? advert::instance->OwnsNoAds() : SaveManager::LoadInt(advert::KEY_NOADS, 0) == 1;
    Show(noAdsButton, !owned);
}

void IAPManager::RestoreAllPurchases() {
    Log::Info("Store: restoring purchases");
    Service().RestorePurchases();
}

// Purchases.

std::vector<std::string> IAPManager::PurchasesInFlight() const {
    // A save without the key reads as "[]", an empty list. The third argument of parse turns
    // exceptions off, so damaged text gives a discarded value, not a throw. A success that arrives
    // after such a loss finds no entry and grants no contents.
    std::vector<std::string> ids;
    const std::string text = SaveManager::LoadString(KEY_PURCHASES_IN_FLIGHT, "[]");
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        Log::Warning("Store: the saved purchases in progress are unreadable (", text, "); treated as none");
        return ids;
    }
    // Entries that are not strings are left out, and the next SaveInFlight writes the list without
    // them.
    for (const auto& id : list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

// One started VIP purchase is stored as ["sinkhole.vip"], and an empty vector as [], which
// PurchasesInFlight reads back as no purchases.
void IAPManager::SaveInFlight(const std::vector<std::string>& ids) const {
    SaveManager::SaveString(KEY_PURCHASES_IN_FLIGHT, nlohmann::json(ids).dump());
}

// Removes one entry, not every match, so the list counts purchases as well as naming them. After
// two Buy calls for sinkhole.gems.small there are two entries: two successes each get true, and a
// third gets false. The shorter list is saved before the caller grants anything.
bool IAPManager::TakeInFlight(const std::string& id) {
    std::vector<std::string> ids = PurchasesInFlight();
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    SaveInFlight(ids);
    return true;
}

void IAPManager::Buy(const std::string& productId) {
    Log::Info("Store: purchase of \"", productId, "\" started");
    // The id is saved before the store is asked, so an answer that comes during the call, or after
    // a restart, finds its entry. Asking first could let a quick success look like one nobody
    // started.
    std::vector<std::string> ids = PurchasesInFlight();
    ids.push_back(productId);
    SaveInFlight(ids);
    Service().Purchase(productId);
}

void IAPManager::OnPurchaseEvent(const PurchaseEvent& e) {
    switch (e.kind) {
        case PurchaseEvent::Kind::Succeeded: OnPurchaseSucceeded(e.product); break;
        case PurchaseEvent::Kind::Failed:
            // The result is ignored because a failure has nothing to grant; the call only clears
            // the entry, so that a later stray success cannot use it.
            TakeInFlight(e.product.id);
            Log::Info("Store: purchase of \"", e.product.id, "\" did not go through (", ToString(e.failure),
                      "); nothing granted");
            // The store says the player owns the product already, so the catalogue is read again
            // to apply that ownership, without the pack's bonus.
            if (e.failure == PurchaseFailure::AlreadyOwned) InitAllProducts();
            break;
        // The entry stays in the saved list on purpose: removing it would make the later success
        // count as unstarted and grant nothing.
        case PurchaseEvent::Kind::Deferred:
            Log::Info("Store: purchase of \"", e.product.id,
                      "\" is waiting for approval; it is granted when the store completes it");
            break;
        case PurchaseEvent::Kind::Restored:
            Log::Info("Store: purchases restored");
            // A restore goes through the Init methods alone, so it brings back ownership but never
            // repeats the coins and gems of a pack. Each product is read anew from the service,
            // not from the event.
            if (auto p = Product(KEY_NOADS)) InitNoAds(*p);
            if (auto p = Product(KEY_STARTERPACK)) InitStarterPack(*p);
            if (auto p = Product(KEY_BASICPACK)) InitBasicPack(*p);
            if (auto p = Product(KEY_VIP)) InitSubscription(*p);
            if (SubscriptionManager::instance) SubscriptionManager::instance->RestorePurchasesSuccessCallback();
            Changed();
            break;
    }
}

void IAPManager::OnPurchaseSucceeded(const StoreProduct& p) {
    // The entry is taken before anything is granted, so a repeat of the same event finds none and
    // ends in the branch below.
    const bool started = TakeInFlight(p.id);
    if (!started) {
        // No purchase of ours is waiting for this answer: a repeated event, or one the store
        // sent on its own. Ownership may still be taken from it; contents are never granted.
        Log::Warning("Store: success for \"", p.id, "\" without a purchase in progress; nothing granted");
        if (p.id == KEY_NOADS) InitNoAds(p);
        else if (p.id == KEY_STARTERPACK) InitStarterPack(p);
        else if (p.id == KEY_BASICPACK) InitBasicPack(p);
        else if (p.id == KEY_VIP) InitSubscription(p);
        Changed();
        return;
    }
    RecordFirstPurchase();
    if (p.id == KEY_NOADS) NoAdsPurchaseSuccess(p);
    else if (p.id == KEY_STARTERPACK) StarterPackPurchaseSuccess(p);
    else if (p.id == KEY_BASICPACK) BasicPackPurchaseSuccess(p);
    else if (p.id == KEY_POWERUPPACK) PowerupPackComboPurchaseSuccess(p);
    else if (p.id == KEY_SECONDOFFERPACK) SecondOfferPackPurchaseSuccess(p);
    else if (p.id == KEY_VIP) {
        if (SubscriptionManager::instance) SubscriptionManager::instance->SubscriptionSuccess(p);
        else Log::Warning("Store: VIP bought with no subscription manager in the scene");
    } else if (currencyPacks.count(p.id)) CurrencyPackPurchaseSuccess(p);
    else if (powerupPacks.count(p.id)) PowerupPackPurchaseSuccess(p);
    else Log::Warning("Store: \"", p.id, "\" is not a product this game sells; nothing granted");
    Changed();
}

// Writes once: after the first purchase the key exists and later ones return early.
// CheckForSecondOfferPack needs this key, so a purchase made with the test off does not open the
// way to the second offer. Without a game manager the saved attempt is 1 and the level 0.
void IAPManager::RecordFirstPurchase() {
    if (!ABTest::Current().SecondOfferPack || Prefs().HasKey(KEY_BOUGHT_ONE)) return;
    Prefs().SetInt(KEY_BOUGHT_ONE, 1);
    GameManager* gm = GameManager::gm;
    SaveManager::SaveInt(KEY_ATTEMPT_FIRST_IAP, gm ? gm->LevelAttempts() : 1);
    SaveManager::SaveInt(KEY_LEVEL_FIRST_IAP, gm && gm->levelManager ? gm->levelManager->levelIndex : 0);
}

// An amount of zero or less grants nothing and sends no resource event, so a pack's bonus can be
// switched off by setting it to 0.
void IAPManager::GrantCoins(int amount, const std::string& itemId) {
    GameManager* gm = GameManager::gm;
    if (amount <= 0) return;
    if (gm && gm->coinManager) {
        gm->coinManager->SpawnCoins2D({0, 0, 0}, amount);
    } else {
        // With no coin manager to take the coins, the saved total is raised directly: 5000 coins
        // on a saved 1200 leave 6200.
        const std::string key = "CoinsOwned";
        SaveManager::SaveLong(key, SaveManager::LoadLong(key, 0) + amount);
    }
    // Sent for both paths above, with itemId naming the pack the coins came from.
    Service().ResourceEvent(ResourceFlow::Source, GameManager::KEY_COINS, static_cast<float>(amount), "IAP", itemId);
}

// Takes the same two paths as GrantCoins, through diamondManager or the GemsOwned total.
void IAPManager::GrantGems(int amount, const std::string& itemId) {
    GameManager* gm = GameManager::gm;
    if (amount <= 0) return;
    if (gm && gm->diamondManager) {
        gm->diamondManager->SpawnCoins2D({0, 0, 0}, amount);
    } else {
        const std::string key = "GemsOwned";
        SaveManager::SaveLong(key, SaveManager::LoadLong(key, 0) + amount);
    }
    Service().ResourceEvent(ResourceFlow::Source, GameManager::KEY_DIAMONDS, static_cast<float>(amount), "IAP",
                            itemId);
}

// The ownership step is shared with refresh and restore; the gems are added only here, so they
// come once per purchase.
void IAPManager::NoAdsPurchaseSuccess(const StoreProduct& p) {
    InitNoAds(p);
    GrantGems(noAdsGemsBonus, "NoAds");
}

void IAPManager::StarterPackPurchaseSuccess(const StoreProduct& p) {
    InitStarterPack(p);
    GrantCoins(starterPackCoinsBonus, "StarterPack");
    GrantGems(starterPackGemsBonus, "StarterPack");
    if (unlockStarterPackSkin) unlockStarterPackSkin(true);
    // The key and the date are read by CheckForSecondOfferPack, which holds the second offer back
    // for a while after a starter pack purchase.
    Prefs().SetInt(KEY_STARTER_BOUGHT, 1);
    SaveManager::SaveDate(KEY_STARTER_PACK_DATE_BOUGHT, UtcClock::NowMs());
    HidePopup(_starterPackPaenl);
}

void IAPManager::BasicPackPurchaseSuccess(const StoreProduct& p) {
    InitBasicPack(p);
    GrantCoins(basicPackCoinsBonus, "BasicPack");
    GrantGems(basicPackGemsBonus, "BasicPack");
    HidePopup(_basicPackPaenl);
}

// Adds powerupPackReward of each of the four kinds, so the default of 3 gives 12 power-ups.
void IAPManager::PowerupPackComboPurchaseSuccess(const StoreProduct&) {
    for (PowerupRewardType t : {PowerupRewardType::Magnet, PowerupRewardType::Timer, PowerupRewardType::Speed,
                                PowerupRewardType::Revive})
        PowerupInventory::Add(t, powerupPackReward);
    HidePopup(_powerupPackPaenl);
}

// Unlike the power-up pack this one leaves out Revive: by default it gives 2 each of three kinds,
// 6 in all, and 1000 coins.
void IAPManager::SecondOfferPackPurchaseSuccess(const StoreProduct&) {
    for (PowerupRewardType t : {PowerupRewardType::Magnet, PowerupRewardType::Timer, PowerupRewardType::Speed})
        PowerupInventory::Add(t, secondOfferPackPowerUpAmount);
    GrantCoins(secondOfferCoinsAmount, "SecondOfferPack");
    // Keeps CheckForSecondOfferPack from starting the offer again, while the next call ends the
    // running countdown and hides the card.
    Prefs().SetInt(KEY_SECOND_OFFER_BOUGHT, 1);
    SetSecondOfferOnSale(false);
    HidePopup(_secondOfferPackPanel);
}

void IAPManager::CurrencyPackPurchaseSuccess(const StoreProduct& p) {
    // The reward of the product that was bought, whatever else is waiting.
    const RewardData& r = currencyPacks.at(p.id);
    if (r.rewardType == RewardType::Coins) GrantCoins(r.rewardAmount, p.id);
    else if (r.rewardType == RewardType::Gems) GrantGems(r.rewardAmount, p.id);
    else
        Log::Warning("Store: currency pack \"", p.id, "\" holds reward type ", RewardTypeName(r.rewardType),
                     "; nothing granted");
}

void IAPManager::PowerupPackPurchaseSuccess(const StoreProduct& p) {
    // at() throws for an unknown id; OnPurchaseSucceeded comes here only after count() has found
    // it in the map.
    const PowerupRewardData& r = powerupPacks.at(p.id);
    PowerupInventory::Add(r.rewardType, r.rewardAmount);
}

// Starter pack window and popup.

void IAPManager::CheckStarterPackAvailability() {
    // Written on the first call only, so the offer's hours run from then and do not start over at
    // each launch.
    if (!SaveManager::KeyExists(KEY_GAME_LAUNCH_TIME)) SaveManager::SaveDate(KEY_GAME_LAUNCH_TIME, UtcClock::NowMs());
    // Despite its name, this field holds the saved first launch time, from which Update counts
    // down the starter pack.
    _lastSpinTime = SaveManager::LoadDate(KEY_GAME_LAUNCH_TIME);
    // A missing key means the offer is still open. Once DisableStarterPack has saved false,
    // nothing in this class sets it back.
    _isStarterPackAvailable = SaveManager::LoadBool(KEY_STARTER_PACK_AVAILABLE, true);
    _canUpdate = _isStarterPackAvailable;
    if (!_isStarterPackAvailable) DisableStarterPack();
}

void IAPManager::DisableStarterPack() {
    SaveManager::SaveBool(KEY_STARTER_PACK_AVAILABLE, false);
    _isStarterPackAvailable = _canUpdate = false;
    Show(starterPackCard, false);
    Show(_starterPackPaenl, false);
    // The basic pack takes the starter pack's place in the shop, and is hidden again below if the
    // player owns it. If the catalogue has not been read yet, the lookup finds nothing and the
    // card stays visible until InitBasicPack hides it.
    Show(basicPackCard, true);
    if (auto p = allStoreProducts.find(KEY_BASICPACK); p != allStoreProducts.end() && p->second.purchaseActive)
        Show(basicPackCard, false);
}

void IAPManager::Update() {
    const int64_t now = UtcClock::NowMs();
    if (_canUpdate) {
        const double left = OfferSecondsLeft(_lastSpinTime, _starterPackAvailabilityInHours, now);
        if (_starterPackTimerLabel) _starterPackTimerLabel->SetText(CountdownText(left));
        // DisableStarterPack clears _canUpdate, so this happens once and not on every later frame.
        if (left <= 0) DisableStarterPack();
    }
    if (canBuySecondOfferPack) {
        const double left = OfferSecondsLeft(dateFirstTimeIapBought, _secondOfferPackAvailabilityInHours, now);
        const std::string text = CountdownText(left);
        if (_secondOfferPackTimerLabel) _secondOfferPackTimerLabel->SetText(text);
        if (_secondOfferPanelTimerLabel) _secondOfferPanelTimerLabel->SetText(text);
        // Clears canBuySecondOfferPack, which stops this block and the save writes that go with
        // it.
        if (left <= 0) SetSecondOfferOnSale(false);
    }
}

Routine IAPManager::CheckForStarterPackPopup(std::function<void(bool shown)> callback) {
    double waited = 0;
    // Waits at most five seconds for the store. Unscaled time keeps the limit working even while
    // the game's time scale is 0.
    while (!isReady_ && waited < 5.0) {
        co_await NextFrame();
        waited += time().unscaledDeltaTime;
    }
    GameManager* gm = GameManager::gm;
    const bool started = gm && gm->_hasGameStarted;
    auto product = Product(KEY_STARTERPACK);
    bool shown = false;
    // The popup stays away once play has started, when the store gave no product, when the pack is
    // owned and when the offer is over. In these cases the launch count is left as it was.
    if (!started && isReady_ && product && !product->purchaseActive && _isStarterPackAvailable) {
        PopupRuleInput in;
        in.forceShow = SaveManager::LoadBool(KEY_STARTER_PACK_FORCE_SHOW, false);
        in.levelMenuOpen = levelMenuOpen;
        in.tutorialLevel = gm && gm->isLevel0;
        in.alreadyShown = SaveManager::LoadInt(KEY_STARTER_PACK_SHOWN, 0) != 0;
        in.levelIndex = gm && gm->levelManager ? gm->levelManager->level : 0;
        in.firstLaunchLevel = ABTest::Current().starterpack_first_launch_level;
        in.launchCount = SaveManager::LoadInt(KEY_STARTER_PACK_LAUNCH_COUNT, 0);
        in.launchCountSetting = ABTest::Current().starterpack_launch_count;
        in.secondsSinceRestart = gm ? gm->timeSinceLastSession : 0;
        // The rule only decides; what it wants changed comes back in the result and is saved here.
        const PopupRuleResult r = StartupPopupRule(in);
        if (r.newLaunchCount) SaveManager::SaveInt(KEY_STARTER_PACK_LAUNCH_COUNT, *r.newLaunchCount);
        // Clearing comes before the ForceNext branch, so if a result asks for both, the true saved
        // there is the value that stays.
        if (r.clearForce) SaveManager::SaveBool(KEY_STARTER_PACK_FORCE_SHOW, false);
        if (r.decision == PopupDecision::Show) {
            ShowStarterPackPopup();
            SaveManager::SaveInt(KEY_STARTER_PACK_SHOWN, 1);
            shown = true;
        } else if (r.decision == PopupDecision::ForceNext) {
            // Read back as forceShow the next time this check runs.
            SaveManager::SaveBool(KEY_STARTER_PACK_FORCE_SHOW, true);
        }
    }
    // Called on every path through the routine, also when nothing was shown, so a caller can wait
    // for it before going on.
    if (callback) callback(shown);
}

void IAPManager::ShowStarterPackPopup() {
    if (auto p = Product(KEY_STARTERPACK))
        for (Text* t : _starterPackCosts)
            if (t) t->SetText(PriceText(p->currencyCode, p->price));
    // If the store has no such product the popup still opens and its cost labels keep their text.
    OpenPopup(_starterPackPaenl, _starterPackCloseButton, "IAPsuggested:StarterPack", false);
}

// Second offer.

void IAPManager::SetSecondOfferOnSale(bool onSale) {
    // The flag, the card and the saved value change together here, so Update and the next Start
    // agree on whether the offer runs.
    canBuySecondOfferPack = onSale;
    Show(secondOfferPackCard, onSale);
    SaveManager::SaveInt(KEY_CAN_BUY_SECOND_OFFER, onSale ? 1 : 0);
    // Update counts from this date, so a caller that opens the offer must save the date before
    // calling.
    dateFirstTimeIapBought = SaveManager::LoadDate(KEY_DATE_FIRST_IAP);
}

Routine IAPManager::CheckForSecondOfferPack() {
    // The offer opens by itself at most once: only after a recorded purchase, and not if it was
    // bought or shown before.
    if (!Prefs().HasKey(KEY_BOUGHT_ONE) || Prefs().HasKey(KEY_SECOND_OFFER_BOUGHT) ||
        Prefs().HasKey(KEY_SECOND_OFFER_SHOWN))
        co_return;
    double waited = 0;
    while (!isReady_ && waited < 5.0) {
        co_await NextFrame();
        waited += time().unscaledDeltaTime;
    }
    GameManager* gm = GameManager::gm;
    // Checked after the wait, since play may have begun or the menu opened in those seconds.
    if ((gm && gm->_hasGameStarted) || levelMenuOpen) co_return;
    // Starter pack buyers wait 12 hours, 43,200,000 ms: after 11 hours the routine returns, after
    // exactly 12 it goes on. Buyers of something else need level 5 or higher, so level 4 returns.
    if (Prefs().HasKey(KEY_STARTER_BOUGHT)) {
        if (UtcClock::NowMs() - SaveManager::LoadDate(KEY_STARTER_PACK_DATE_BOUGHT) < 12 * kHourMs) co_return;
    } else if (!gm || !gm->levelManager || gm->levelManager->level < 5) {
        co_return;
    }
    Prefs().SetInt(KEY_SECOND_OFFER_SHOWN, 1);
    // Despite the key's name, this is the moment the offer opens, not that of a purchase.
    // SetSecondOfferOnSale reads it back, so the two lines cannot be swapped.
    SaveManager::SaveDate(KEY_DATE_FIRST_IAP, UtcClock::NowMs());
    SetSecondOfferOnSale(true);
    // The null event means this automatic opening sends no design event, unlike a tap on the
    // offer's button.
    OpenPopup(_secondOfferPackPanel, _secondOfferPackCloseButton, nullptr, false);
}

// Discounts.

void IAPManager::SetDiscountValues() {
    if (!isReady_) return;
    Text* labels[] = {gemPackMidDiscount, gemPackBigDiscount, coinPackMidDiscount, coinPackBigDiscount};
    auto hideAll = [&labels] {
        for (Text* t : labels)
            if (t) t->gameObject()->SetActive(false);
    };
    // Here gm is the middle gem pack, not the game manager as in other methods.
    auto gs = Product(KEY_GEMPACK_SMALL), gm = Product(KEY_GEMPACK_MID), gb = Product(KEY_GEMPACK_BIG);
    auto cs = Product(KEY_COINPACK_SMALL), cm = Product(KEY_COINPACK_MID), cb = Product(KEY_COINPACK_BIG);
    // A badge compares two prices, and one missing product hides all four so that none keeps an
    // old text.
    if (!gs || !gm || !gb || !cs || !cm || !cb) return hideAll();
    // Each larger pack is set against several small ones: with small gems at 1.00 and the middle
    // pack at 2.00, the first entry compares 3.00 with 2.00. The order must match labels, since
    // the loop below pairs them by index.
    const std::optional<int> values[] = {DiscountPercent(3 * gs->price, gm->price),
                                         DiscountPercent(6 * gs->price, gb->price),
                                         DiscountPercent(4 * cs->price, cm->price),
                                         DiscountPercent(6 * cs->price, cb->price)};
    // Set again at every store opening, so the badges follow the language.
    std::string format = LocalizationManager::Instance
                             ? LocalizationManager::Instance->GetTextInCurrentLanguage("PercentOff")
                             : std::string();
    // Covers both a missing localization manager and an empty translation.
    if (format.empty()) format = "{0}% OFF";
    for (int i = 0; i < 4; ++i) {
        if (!labels[i]) continue;
        // A pack without a discount value gets its badge hidden, which also clears one left from
        // an earlier opening.
        labels[i]->gameObject()->SetActive(values[i].has_value());
        if (values[i]) labels[i]->SetText(DiscountText(*values[i], format));
    }
}

// Offer popups.

void IAPManager::OpenPopup(GameObject* panel, GameObject* closeButton, const char* event, bool closeAtOnce) {
    if (!panel) return;
    // Prices are written before the panel becomes visible, so it does not appear with old ones.
    WriteProductCosts(_offerPopupCosts);
    panel->SetActive(true);
    if (closeButton) {
        closeButton->SetActive(closeAtOnce);
        if (!closeAtOnce) {
            GameObject* button = closeButton;
            const float delay = ABTest::Current().iap_close_button_delay;
            // The name lets StarterPackButtonClicked cancel the timer. The lambda keeps its own
            // copy of the button pointer, so the button object must still exist when the delay
            // ends.
            Invoke("ShowCloseButton", delay, [button] { button->SetActive(true); });
        }
    }
    if (event) Service().DesignEvent(event);
}

void IAPManager::HidePopup(GameObject* panel) {
    Show(panel, false);
}

void IAPManager::StarterPackButtonClicked() {
    ShowStarterPackPopup();
    // The player asked for this popup, so the close button should not be late. Cancelling has to
    // follow ShowStarterPackPopup, because that call starts the timer.
    CancelInvoke("ShowCloseButton");
    Show(_starterPackCloseButton, true);
}

void IAPManager::BasicPackButtonClicked() {
    OpenPopup(_basicPackPaenl, _basicPackCloseButton, "IAPsuggested:BasicPack", true);
}

void IAPManager::PowerupPackButtonClicked() {
    OpenPopup(_powerupPackPaenl, _powerupPackCloseButton, "IAPsuggested:PowerupPack", true);
}

void IAPManager::SecondOfferPackButtonClicked() {
    OpenPopup(_secondOfferPackPanel, _secondOfferPackCloseButton, "IAPsuggested:SecondOfferPack", true);
}

// Closing changes only what is visible: the offer, its countdown and its card go on, and the
// card's button can open the popup again.
void IAPManager::StarterPackCloseClicked() {
    Show(_starterPackCloseButton, false);
    HidePopup(_starterPackPaenl);
}
void IAPManager::BasicPackCloseClicked() {
    Show(_basicPackCloseButton, false);
    HidePopup(_basicPackPaenl);
}
void IAPManager::PowerupPackCloseClicked() {
    Show(_powerupPackCloseButton, false);
    HidePopup(_powerupPackPaenl);
}
void IAPManager::SecondOfferPackCloseClicked() {
    Show(_secondOfferPackCloseButton, false);
    HidePopup(_secondOfferPackPanel);
}

// Reached after a catalogue refresh, a success or a restore. A failed purchase gets here only for
// AlreadyOwned, through InitAllProducts, and a deferred one does not.
void IAPManager::Changed() {
    if (onStoreChanged) onStoreChanged();
}

}  // namespace sh::game
