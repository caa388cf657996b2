#pragma once
// The game's side of the store (`IAPManager::instance`, one per game scene): initialises the
// store, recognises what the player owns, grants what each pack holds, runs the time-limited
// starter pack and second offer, decides when the starter pack popup opens by itself, and writes
// prices and discounts on the store screen.
//
// Buttons only start purchases (Buy). What a purchase grants is decided here, from the product
// id the store reports success for, and only on that success event: a purchase that completes
// later (deferred, or after a restart) grants what its own product holds. Purchases started and
// not yet answered are kept in the save, so a repeated success event grants nothing twice.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/config/ServiceTypes.h"
#include "game/economy/RewardData.h"
#include "game/monetization/PowerupInventory.h"
#include "game/monetization/StoreScreen.h"

namespace sh {
class GameObject;
class Text;
}  // namespace sh

namespace sh::game {

struct PurchaseEvent;


class IAPManager : public Behaviour {
public:
    static IAPManager* instance;

    // Product ids.
    std::string KEY_NOADS = "sinkhole.noads";
    std::string KEY_STARTERPACK = "sinkhole.starterpack";
    std::string KEY_BASICPACK = "sinkhole.basicpack";
    std::string KEY_POWERUPPACK = "sinkhole.poweruppack";
    std::string KEY_SECONDOFFERPACK = "sinkhole.secondofferpack";
    std::string KEY_VIP = "sinkhole.vip";
    std::string KEY_GEMPACK_SMALL = "sinkhole.gems.small";
    std::string KEY_GEMPACK_MID = "sinkhole.gems.mid";
    std::string KEY_GEMPACK_BIG = "sinkhole.gems.big";
    std::string KEY_COINPACK_SMALL = "sinkhole.coins.small";
    std::string KEY_COINPACK_MID = "sinkhole.coins.mid";
    std::string KEY_COINPACK_BIG = "sinkhole.coins.big";
    // What each currency pack and single power-up pack holds, by product id.
    std::map<std::string, RewardData> currencyPacks;  // coins or gems
    std::map<std::string, PowerupRewardData> powerupPacks;

    // Save keys.
    static constexpr const char* KEY_GAME_LAUNCH_TIME = "GameLaunchTime";
    static constexpr const char* KEY_STARTER_PACK_AVAILABLE = "StarterPackAvailable";
    static constexpr const char* KEY_STARTER_PACK_SHOWN = "StarterPackShown";
    static constexpr const char* KEY_STARTER_PACK_FORCE_SHOW = "StarterPackForceShow";
    static constexpr const char* KEY_STARTER_PACK_LAUNCH_COUNT = "StarterPackLaunchCount";
    static constexpr const char* KEY_STARTER_PACK_DATE_BOUGHT = "StarterPackDateWhenBought";
    static constexpr const char* KEY_CAN_BUY_SECOND_OFFER = "PlayerCanBuySecondOfferPack";
    static constexpr const char* KEY_DATE_FIRST_IAP = "DateTimeFirstBuyIAP";
    static constexpr const char* KEY_ATTEMPT_FIRST_IAP = "AttemptWhen1stIAPBought";
    static constexpr const char* KEY_LEVEL_FIRST_IAP = "LevelWhen1stIAPBought";
    // Purchases started and not yet answered (a JSON list of product ids).
    static constexpr const char* KEY_PURCHASES_IN_FLIGHT = "PurchasesInFlight";
    // Preferences store.
    static constexpr const char* KEY_BOUGHT_ONE = "PlayerBoughtAtLeast1IAP";
    static constexpr const char* KEY_STARTER_BOUGHT = "StarterPackIsBought";
    static constexpr const char* KEY_SECOND_OFFER_BOUGHT = "SecondOfferPackBought";
    static constexpr const char* KEY_SECOND_OFFER_SHOWN = "SecondOfferPackShownForTheFirstTime";

    // Pack contents.
    int noAdsGemsBonus = 50;
    int starterPackGemsBonus = 100;
    int starterPackCoinsBonus = 5000;
    int powerupPackReward = 3;
    int basicPackGemsBonus = 50;
    int basicPackCoinsBonus = 2500;
    int secondOfferCoinsAmount = 1000;
    int secondOfferPackPowerUpAmount = 2;
    int _starterPackAvailabilityInHours = 48;
    int _secondOfferPackAvailabilityInHours = 48;

    // Screen wiring.
    Text* gemPackMidDiscount = nullptr;
    Text* gemPackBigDiscount = nullptr;
    Text* coinPackMidDiscount = nullptr;
    Text* coinPackBigDiscount = nullptr;
    GameObject* noAdsButton = nullptr;
    GameObject* starterPackCard = nullptr;
    GameObject* basicPackCard = nullptr;
    GameObject* secondOfferPackCard = nullptr;
    GameObject* _starterPackPaenl = nullptr;
    GameObject* _basicPackPaenl = nullptr;
    GameObject* _powerupPackPaenl = nullptr;
    GameObject* _secondOfferPackPanel = nullptr;
    std::vector<Text*> _starterPackCosts;
    // The buy buttons' price labels of all four offer popups, written when one opens.
    std::vector<ProductCost> _offerPopupCosts;
    GameObject* _starterPackCloseButton = nullptr;
    GameObject* _basicPackCloseButton = nullptr;
    GameObject* _powerupPackCloseButton = nullptr;
    GameObject* _secondOfferPackCloseButton = nullptr;
    Text* _starterPackTimerLabel = nullptr;
    Text* _secondOfferPackTimerLabel = nullptr;
    Text* _secondOfferPanelTimerLabel = nullptr;
    // Told after any grant or ownership change (price labels, counters, shop cards).
    std::function<void()> onStoreChanged;
    // The starter pack's weapon skin; the weapon skin shop sets this once it exists.
    std::function<void(bool showUnlock)> unlockStarterPackSkin;

    // State.
    std::map<std::string, StoreProduct> allStoreProducts;
    bool canBuySecondOfferPack = false;
    int64_t dateFirstTimeIapBought = 0;
    bool _isStarterPackAvailable = false;
    bool _canUpdate = false;
    int64_t _lastSpinTime = 0;
    bool IsReady() const { return isReady_; }
    // The level menu does not exist yet; popups check it.
    bool levelMenuOpen = false;

    void InitStore();
    void CheckStarterPackAvailability();
    Routine CheckForStarterPackPopup(std::function<void(bool shown)> callback);
    Routine CheckForSecondOfferPack();
    void SetDiscountValues();
    void RestoreAllPurchases();
    std::optional<StoreProduct> FetchVipProduct() const;
    std::optional<StoreProduct> Product(const std::string& id) const;
    void UpdateNoAdsUI();

    // Starts a store purchase; what it grants waits for the store's answer.
    void Buy(const std::string& productId);
    std::vector<std::string> PurchasesInFlight() const;

    // Offer buttons and close handlers.
    void StarterPackButtonClicked();
    void BasicPackButtonClicked();
    void PowerupPackButtonClicked();
    void SecondOfferPackButtonClicked();
    void StarterPackCloseClicked();
    void BasicPackCloseClicked();
    void PowerupPackCloseClicked();
    void SecondOfferPackCloseClicked();
    // Shows the starter pack popup as when it opens by itself (close button after the delay).
    void ShowStarterPackPopup();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitAllProducts();
    void InitNoAds(const StoreProduct& p);
    void InitStarterPack(const StoreProduct& p);
    void InitBasicPack(const StoreProduct& p);
    void InitSubscription(const StoreProduct& p);

    void OnPurchaseEvent(const PurchaseEvent& e);
    void OnPurchaseSucceeded(const StoreProduct& p);
    bool TakeInFlight(const std::string& id);
    void SaveInFlight(const std::vector<std::string>& ids) const;
    void RecordFirstPurchase();

    // Success handlers: reached only from the store's success event.
    void NoAdsPurchaseSuccess(const StoreProduct& p);
    void StarterPackPurchaseSuccess(const StoreProduct& p);
    void BasicPackPurchaseSuccess(const StoreProduct& p);
    void PowerupPackComboPurchaseSuccess(const StoreProduct& p);
    void SecondOfferPackPurchaseSuccess(const StoreProduct& p);
    void CurrencyPackPurchaseSuccess(const StoreProduct& p);
    void PowerupPackPurchaseSuccess(const StoreProduct& p);

    void GrantCoins(int amount, const std::string& itemId);
    void GrantGems(int amount, const std::string& itemId);
    void DisableStarterPack();
    void SetSecondOfferOnSale(bool onSale);
    void OpenPopup(GameObject* panel, GameObject* closeButton, const char* event, bool closeAtOnce);
    void HidePopup(GameObject* panel);
    void Changed();

    bool isReady_ = false;
    bool subscribed_ = false;
    std::vector<std::pair<int, int>> listeners_;
};

}  // namespace sh::game
