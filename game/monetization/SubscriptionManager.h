#pragma once
// The weekly VIP subscription (`SubscriptionManager::instance`, one per game scene): reads the
// state from the store's product, keeps the game controller's `isVip` and VipStatus, sells the
// subscription from a popup and decides when that popup opens by itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/config/ServiceTypes.h"

namespace sh {
class GameObject;
class Text;
}  // namespace sh

namespace sh::game {

class SubscriptionManager : public Behaviour {
public:
    static SubscriptionManager* instance;
    static constexpr const char* KEY_VIP_SHOWN = "VIPShown";
    static constexpr const char* KEY_VIP_FORCE_SHOW = "VIPForceShow";
    static constexpr const char* KEY_FIRST_VIP_LAUNCH = "FirstVIPLaunch";
    static constexpr int kNewSubscriptionGems = 10;

    GameObject* _vipButtonOnCard = nullptr;
    GameObject* _vipButton = nullptr;
    GameObject* _vipSubscriptionPanel = nullptr;
    GameObject* _vipSuccessPanel = nullptr;
    GameObject* _vipSuccessPopup = nullptr;
    GameObject* vipCloseButton = nullptr;
    Text* _vipValidity = nullptr;
    Text* _costInfo = nullptr;
    std::string localized_text1 = "3 DAYS FREE", localized_text2 = "then", localized_text3 = "week";
    std::vector<GameObject*> _vipActiveButtonElements;
    bool _isSubscriptionValid = false;
    bool levelMenuOpen = false;

    Routine InitSubscription(std::function<void(bool shown)> callback);
    void IsVip();
    void CheckSubscription();
    void ShowVIPPopup(const std::optional<StoreProduct>& product);
    void VIPButtonClicked();
    void VIPCloseClicked();
    void EnableVipCloseButton();
    void RestorePurchasesClicked();
    // A new subscription (the store's success event): applied with fanfare and 10 gems.
    void SubscriptionSuccess(const StoreProduct& product);
    void SubscriptionSuccessCallback(const StoreProduct& product, bool subscribedNow);
    void RestorePurchasesSuccessCallback();
    void CloseSuccessPanel();
    // The price line: "3 DAYS FREE\nthen USD 6.99/week".
    std::string PriceLine(const StoreProduct& product);

    void Awake() override;
    void OnDestroy() override;

private:
    void FetchWords();
    void ApplyVipEverywhere(bool vip);
    int languageListener_ = 0;
    // The validity's words ("Days_One", "Days_Many"); English until the language is read.
    std::string dayWord_ = "{0} day", daysWord_ = "{0} days";
};

}  // namespace sh::game
