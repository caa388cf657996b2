/*
 * Runs one upgrade button: it loads a level, prices the next from the table, and takes payment in
 * coins or by an ad. UpdateVisuals picks the face from level, balance and rvShown, and starts
 * RvOfferRoutine when coins are short; the routine waits, sets rvShown and turns the button to its
 * ad face. UpgradeClicked pays or asks for an ad, whose payout arrives in UpgradeRVCallback.
 * Levels count from 1 and table entries from 0, so entry upgradeLevel holds the next level's
 * price.
 */
#include "game/economy/IncrementalUpgrade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/economy/CurrencyFormat.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHost.h"
#include "game/economy/RVLoadingOverlay.h"
#include "game/economy/UpgradePanel.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/Feedback.h"
#include "game/ui/NumberText.h"

namespace sh::game {

namespace {

// Joins pieces into one text (operator+ chains on literals trip a false GCC 12 warning).
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void IncrementalUpgrade::Awake() {
    LoadLevel();
}

void IncrementalUpgrade::Start() {
    InitUpgrade();
}

void IncrementalUpgrade::OnDisable() {
    // The ad offer lives only while the button is shown.
    rvRoutine = {};
    rvShown = false;
}

void IncrementalUpgrade::LoadLevel() {
    int saved = SaveManager::LoadInt(KEY_UPGRADE_LEVEL, 1);
    if (saved < 1) {
        Log::Warning("IncrementalUpgrade ", upgradeName, ": saved level ", saved, " under \"",
                     KEY_UPGRADE_LEVEL, "\" is below 1; using 1");
        saved = 1;
    }
    // The limit isn't the table's length, so upgradeLevel can exceed data.Count(); CostAt and
    // ValueAt clamp their index, and UpdateVisuals treats such a level as the maximum.
    upgradeLevel = ClampSaved(KEY_UPGRADE_LEVEL, saved, 1, kMaxSavedCount);
}

void IncrementalUpgrade::SaveLevel() const {
    SaveManager::SaveInt(KEY_UPGRADE_LEVEL, upgradeLevel);
}

void IncrementalUpgrade::InitUpgrade() {
    LoadLevel();
    UpdateVisuals();
}

void IncrementalUpgrade::SetValue(int newLevel) {
    // An empty table would make the upper bound 0, below the lower one, which std::clamp doesn't
    // allow.
    upgradeLevel = std::clamp(newLevel, 1, std::max(1, data.Count()));
    SaveLevel();
    UpdateVisuals();
}

float IncrementalUpgrade::CostAt(int index) const {
    if (data.Count() == 0) return 0;
    return data.GetCost(std::clamp(index, 0, data.Count() - 1), ABTest::Current().slideLevels);
}

float IncrementalUpgrade::ValueAt(int index) const {
    if (data.Count() == 0) return 0;
    return data.GetValue(std::clamp(index, 0, data.Count() - 1), ABTest::Current().slideLevels);
}

float IncrementalUpgrade::GetCost() const {
    // At level 3 this reads entry 3, the price of level 4. At the last level the clamp in CostAt
    // gives the last entry again.
    return CostAt(upgradeLevel);
}
float IncrementalUpgrade::GetValue() const {
    return ValueAt(upgradeLevel - 1);
}
float IncrementalUpgrade::GetLevelValue(int level) const {
    // Taken as an index from 0: passing the current level gives the next level's value.
    return ValueAt(level);
}
float IncrementalUpgrade::GetMaxValue() const {
    return ValueAt(data.Count() - 1);
}
int IncrementalUpgrade::GetLevel() const {
    return std::clamp(upgradeLevel, 1, std::max(1, data.Count()));
}
int64_t IncrementalUpgrade::PriceInCoins() const {
    // Display, affordability test and charge all go through this rounding, so they agree: a cost
    // of 99.5 is shown, compared and charged as 100.
    return std::llround(static_cast<double>(GetCost()));
}

void IncrementalUpgrade::SetClickable(bool value) {
    clickable_ = value;
    if (buttonAnimator) buttonAnimator->canBeClicked = value;
}

void IncrementalUpgrade::ShowPriceFace() {
    SetActive(adText, false);
    if (upgradeCostText) upgradeCostText->gameObject()->SetActive(true);
}

void IncrementalUpgrade::ShowAdFace() {
    SetActive(adText, true);
    if (upgradeCostText) upgradeCostText->gameObject()->SetActive(false);
}

void IncrementalUpgrade::StopRvOffer() {
    if (rvRoutine) StopCoroutine(rvRoutine);
    rvRoutine = {};
}

void IncrementalUpgrade::StartRvOffer() {
    // Every start begins the delay afresh, so a redraw during the wait puts the ad face off again.
    StopRvOffer();
    if (!gameObject()->activeInHierarchy()) return;
    rvRoutine = StartCoroutine(RvOfferRoutine());
}

// On: the spinner shows while no rewarded ad is ready (and hides itself when one is).
void IncrementalUpgrade::ShowSpinner(bool checking) {
    if (rvLoadingOverlay) rvLoadingOverlay->SetChecking(checking);
}

void IncrementalUpgrade::ShowVfx() {
    if (!upgradeVFX) return;
    upgradeVFX->SetActive(false);  // replays its effect
    upgradeVFX->SetActive(true);
}

std::string IncrementalUpgrade::HeaderText() const {
    const std::string level = std::to_string(upgradeLevel);
    const bool timer = !isSizeUpgrade && !isPowerUpgrade;
    if (timer && EconomyHost::Current().IsFuelBased()) return Cat({alternateHeaderTextPrefix, level});
    if (!localizerKey.empty()) {
        std::string word = EconomyHost::Current().Localize(localizerKey);
        if (!word.empty()) return Cat({word, " ", level});
    }
    return Cat({headerTextPrefix, level});
}

std::string IncrementalUpgrade::LevelText() const {
    std::string format = EconomyHost::Current().Localize("Lvl");  // "LVL {0}"
    const size_t at = format.find("{0}");
    // With no translation the format is empty and has no {0}, so the English text stands in.
    if (at == std::string::npos) return Cat({"LVL ", std::to_string(upgradeLevel)});
    return format.replace(at, 3, std::to_string(upgradeLevel));
}

std::string IncrementalUpgrade::MaxText() const {
    std::string word = EconomyHost::Current().Localize("Max");
    return word.empty() ? std::string("MAX") : word;
}

std::string IncrementalUpgrade::GainText() const {
    // Entry upgradeLevel is the next level's value: at level 3 the gain is entry 3 minus entry 2.
    const float d = ValueAt(upgradeLevel) - ValueAt(upgradeLevel - 1);
    if (isSizeUpgrade) return Cat({"+", NumberText::Fixed1(d * 100)});
    if (isPowerUpgrade) return Cat({"+", NumberText::Plain(d), "%"});
    return Cat({"+", NumberText::Plain(d), EconomyHost::Current().IsFuelBased() ? "" : "s"});
}

void IncrementalUpgrade::UpdateVisuals() {
    // A hidden button keeps its old texts and state; it needs another call once it is shown.
    if (!gameObject()->activeInHierarchy()) return;
    isRvUpgrade = false;
    const int n = data.Count();
    bool clickable = isOnboarding || upgradeLevel < n;
    if (headerText) headerText->SetText(HeaderText());

    const bool usedUp = panel && panel->rvUpgradeUsed && ABTest::Current().upgrade_rv_once_per_attempt;
    if (upgradeLevel < n) {
        if (!isOnboarding) {
            const int64_t coins = coinWallet ? coinWallet->GetTotalCurrencyOwned() : 0;
            const bool affordable = coins >= PriceInCoins();
            // Example with a price of 100: at 60 coins the price face shows, the button locks
            // unless it is free, and the offer's delay starts. Once rvShown is set, a redraw at 60
            // keeps the ad face, while one at 120 stops the offer and brings the price back,
            // clickable.
            if (!rvShown || affordable) {
                ShowPriceFace();
                StopRvOffer();
                ShowSpinner(false);
                rvShown = false;
                clickable = affordable;
                if (!affordable) {
                    clickable = isFree;
                    if (!isFree) {
                        isRvUpgrade = true;
                        StartRvOffer();
                    }
                }
            } else {
                isRvUpgrade = true;
                StartRvOffer();
            }
            // The offer settles at once when the ad upgrade of this attempt is spent.
            if (isRvUpgrade && usedUp) clickable = false;
        }
        if (upgradeLevelText) upgradeLevelText->SetText(LevelText());
        if (upgradeCostText) {
            if (isOnboarding && isFree) {
                upgradeCostText->SetText(freeText);
                ShowSpinner(false);
            } else {
                upgradeCostText->SetText(
                    Cat({"<sprite=0>", CurrencyFormat::FormatNumber(static_cast<double>(PriceInCoins()))}));
            }
        }
        if (upgradeValueText) upgradeValueText->SetText(GainText());
        // Has to follow the price text above, which would otherwise replace it.
        if (isRvUpgrade && usedUp && upgradeCostText) upgradeCostText->SetText(MaxText());
    } else {
        ShowPriceFace();
        StopRvOffer();
        rvShown = false;
        if (upgradeLevelText) upgradeLevelText->SetText(LevelText());
        if (upgradeCostText) upgradeCostText->SetText(MaxText());
        if (upgradeValueText) upgradeValueText->SetText(NumberText::Plain(ValueAt(upgradeLevel - 1)));
        // Overrides the onboarding case above: there is no level left to buy.
        clickable = false;
    }
    SetClickable(clickable);
    SetActive(_greyOverlay, !clickable);
}

Routine IncrementalUpgrade::RvOfferRoutine() {
    Image* dim = nullptr;
    if (_greyOverlay && _greyOverlay->transform()->childCount() > 0)
        dim = _greyOverlay->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    // Undoes the 0.01 that a spent offer leaves on this same image.
    if (dim) dim->color.a = 0.39f;

    const bool usedUp = panel && panel->rvUpgradeUsed && ABTest::Current().upgrade_rv_once_per_attempt;
    if (usedUp) {
        ShowPriceFace();
        rvShown = false;
        ShowSpinner(false);
        SetClickable(false);
        SetActive(_greyOverlay, true);
        if (dim) dim->color.a = 0.01f;
        if (upgradeCostText) upgradeCostText->SetText(MaxText());
        co_return;
    }
    co_await WaitForSeconds(std::max(0.0f, ABTest::Current().upgrade_rv_delay));
    // From here UpdateVisuals keeps the ad face until the coins suffice.
    rvShown = true;
    SetClickable(true);
    SetActive(_greyOverlay, false);
    ShowAdFace();
    ShowSpinner(true);
    // Redraws restart this routine, so the flag limits the report to one per level gain.
    if (!EconomyHost::Current().IsTutorialLevel() && !hasSuggestedRV) {
        AdsAnalyticsService::Instance().RewardedAdSuggested(Placement());
        hasSuggestedRV = true;
    }
}

void IncrementalUpgrade::UpgradeClicked() {
    if (IsMaxLevel()) return;
    onClickStarted.Invoke();
    if (isOnboarding && isFree) {
        onFreeStepTaken.Invoke();
        isOnboarding = isFree = false;
    } else {
        const int64_t price = PriceInCoins();
        // The balance is read at the click, since it may differ from the one last drawn. When it
        // falls short, the level stays as it is until the ad pays out.
        const int64_t coins = coinWallet ? coinWallet->GetTotalCurrencyOwned() : 0;
        if (coins < price) {
            Handle<IncrementalUpgrade> self = handle<IncrementalUpgrade>();
            EconomyHost::Current().ShowRV(
                [self] {
                    if (IncrementalUpgrade* u = self.Get()) u->UpgradeRVCallback();
                },
                Placement());
            return;
        }
        // This also makes the host refresh the upgrade visuals while upgradeLevel is still the old
        // one, which can start an ad offer: 100 coins less a price of 80 leave 20, short of 80.
        // Hence the stop and the redraw further down.
        if (coinWallet) coinWallet->UpdateCurrency(-price, true, false, false);
        AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Sink, "Coins", static_cast<float>(price),
                                                      "Upgrade", upgradeName);
    }
    upgradeLevel += 1;
    isOnboarding = isFree = false;
    ShowVfx();
    SaveLevel();
    StopRvOffer();
    rvShown = false;
    hasSuggestedRV = false;
    UpdateVisuals();
    upgradeCallback.Invoke();
    onPurchased.Invoke();
}

void IncrementalUpgrade::UpgradeRVCallback() {
    // The clamp holds the level within the table here, as no IsMaxLevel check is repeated after
    // the ad.
    upgradeLevel = std::clamp(upgradeLevel + 1, 1, std::max(1, data.Count()));
    ShowVfx();
    SaveLevel();
    hasSuggestedRV = false;
    UpdateVisuals();
    upgradeCallback.Invoke();
    if (panel) {
        panel->rvUpgradeUsed = true;
        // This button was drawn before the flag was set, so the panel draws again for the spent
        // offer to show.
        if (ABTest::Current().upgrade_rv_once_per_attempt) panel->UpdateVisuals();
    }
}

void IncrementalUpgrade::ResetUpgrade() {
    // Here the level is kept, both in memory and in the save.
    if (EconomyHost::Current().IsCustomLevel() || ABTest::Current().slideLevels) return;
    upgradeLevel = 1;
    SaveLevel();
    UpdateVisuals();
}

void IncrementalUpgrade::InitForOnboarding(bool free) {
    // Onboarding skips the balance check in UpdateVisuals, so below the last level the button is
    // clickable whatever the wallet holds; a click still has to be paid for unless free is set.
    isOnboarding = true;
    isFree = free;
    UpdateVisuals();
}

void IncrementalUpgrade::StopOnboarding() {
    isOnboarding = isFree = false;
    UpdateVisuals();
}

void IncrementalUpgrade::ShowShakeFeedback() {
    feedback::Wiggle(transform());
}

}  // namespace sh::game
