#pragma once
// One start-screen upgrade button (timer, hole size or weapon power) over its price and
// value table. It shows the header, level, price and gain; when the next level is not
// affordable it turns, after `upgrade_rv_delay`, into a free upgrade paid by a rewarded
// ad. Levels are saved under KEY_UPGRADE_LEVEL.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "game/economy/UpgradeSO.h"

namespace sh {
class Text;
}

namespace sh::game {

class ButtonAnimator;
class CurrencyManager;
class RVLoadingOverlay;
class UpgradePanel;

class IncrementalUpgrade : public Behaviour {
public:
    bool hasSuggestedRV = false;
    bool isRvUpgrade = false;
    // Language key of the header word ("Upgrade_Timer"); empty uses headerTextPrefix.
    std::string localizerKey;
    RVLoadingOverlay* rvLoadingOverlay = nullptr;  // spinner while no ad is ready
    bool isSizeUpgrade = false;
    bool isPowerUpgrade = false;
    std::string headerTextPrefix;
    std::string alternateHeaderTextPrefix;  // the timer's word in the fuel variant
    Text* headerText = nullptr;
    Text* upgradeCostText = nullptr;
    Text* upgradeValueText = nullptr;
    Text* upgradeLevelText = nullptr;
    GameObject* adText = nullptr;  // the ad face of the price area
    GameObject* upgradeVFX = nullptr;
    ButtonAnimator* buttonAnimator = nullptr;
    std::string KEY_UPGRADE_LEVEL;
    UpgradeSO data;
    int upgradeLevel = 1;
    UiEvent<> upgradeCallback;  // after every level gain
    GameObject* _greyOverlay = nullptr;
    bool isOnboarding = false;
    bool isFree = false;
    RoutineHandle rvRoutine;
    bool rvShown = false;
    std::string upgradeName;

    // Wiring of this game: the wallet that pays, the panel that groups the three buttons,
    // the "Free" word, and the onboarding's hooks (hand hidden on a click, a free step
    // taken, any purchase).
    CurrencyManager* coinWallet = nullptr;
    UpgradePanel* panel = nullptr;
    std::string freeText = "FREE";
    UiEvent<> onClickStarted;
    UiEvent<> onFreeStepTaken;
    UiEvent<> onPurchased;

    IncrementalUpgrade() = default;
    IncrementalUpgrade(const IncrementalUpgrade&) = delete;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void InitUpgrade();
    void SetValue(int newLevel);
    void UpgradeClicked();
    void UpgradeRVCallback();
    void ResetUpgrade();
    void InitForOnboarding(bool free);
    void StopOnboarding();
    void UpdateVisuals();
    void ShowShakeFeedback();

    float GetCost() const;
    bool IsMaxLevel() const { return upgradeLevel >= data.Count(); }
    float GetValue() const;
    float GetLevelValue(int level) const;
    float GetMaxValue() const;
    int GetLevel() const;
    // The price of the next level in whole coins.
    int64_t PriceInCoins() const;
    bool IsClickable() const { return clickable_; }
    std::string Placement() const { return "Upgrade_" + upgradeName; }

private:
    void LoadLevel();
    void SaveLevel() const;
    float CostAt(int index) const;
    float ValueAt(int index) const;
    void SetClickable(bool value);
    void ShowPriceFace();
    void ShowAdFace();
    void StopRvOffer();
    void StartRvOffer();
    void ShowVfx();
    void ShowSpinner(bool checking);
    std::string HeaderText() const;
    std::string GainText() const;
    // "LVL 3" and "MAX" in the player's language ("Lvl", "Max"); English without a translation.
    std::string LevelText() const;
    std::string MaxText() const;
    Routine RvOfferRoutine();

    bool clickable_ = true;
};

}  // namespace sh::game
