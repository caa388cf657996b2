/*
 * Drives one daily reward tile: which gift it offers, its icon and label, and its active,
 * collected and clickable looks. InitItem settles rewardData, which the label texts read and a
 * click passes to the handler to claim, so it has to run before either is right.
 */
#include "game/dailyrewards/DailyRewardItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/dailyrewards/DailyRewardRules.h"
#include "game/dailyrewards/DailyRewardsHandler.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/ButtonAnimator.h"

namespace sh::game {

namespace {

void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The fallback is used when there is no localization manager or it returns an empty text.
std::string Localized(const char* key, const char* fallback) {
    if (LocalizationManager::Instance) {
        std::string t = LocalizationManager::Instance->GetTextInCurrentLanguage(key);
        if (!t.empty()) return t;
    }
    return fallback;
}

}  // namespace

void DailyRewardItem::OnEnable() { UpdateLocalizationText(); }

// Only skins and skin trials get a word; for other rewards the amount already in the label stays.
void DailyRewardItem::UpdateLocalizationText() {
    if (!_amountText) return;
    if (rewardData.rewardType == RewardType::Skin)
        _amountText->SetText(Localized("Skin", "SKIN"));
    else if (rewardData.rewardType == RewardType::SkinTrial)
        _amountText->SetText(Localized("Trial", "TRIAL"));
}

void DailyRewardItem::InitItem() {
    const bool hasReset = handler && handler->HasResetRewards();
    // The gift is chosen in two passes, because ownership can only be asked about the gift that
    // the first pass returns. The second pass then gets the ownership answer, with the reset flag
    // off.
    RewardData gift = daily::GiftShown(sceneRewardData, _alternateRewardData, hasReset, false);
    const bool owned = daily::IsSkin(gift.rewardType) && handler && handler->IsSkinOwned(gift.rewardAmount);
    rewardData = daily::GiftShown(gift, _alternateRewardData, false, owned);
    if (icon && handler) {
        icon->sprite = handler->FetchRewardSprite(rewardData);
        icon->preserveAspect = true;
        // A skin's picture is drawn a little larger than the currency icons.
        if (auto* rt = icon->gameObject()->GetComponent<RectTransform>())
            rt->sizeDelta = daily::IsSkin(rewardData.rewardType) ? Vec2{120, 120} : Vec2{100, 100};
    }
    // For a skin, rewardAmount is what the ownership check takes to identify it, not a quantity.
    // The next call therefore has to come after this one, to replace the number with the word.
    if (_amountText) _amountText->SetText("+" + std::to_string(rewardData.rewardAmount));
    UpdateLocalizationText();
}

void DailyRewardItem::SetItemActive(bool value) {
    SetActive(_activeImage, value);
    // EnableCurrentCollectedItem hides this first child, so it is switched back on here.
    if (value && _activeImage && _activeImage->transform()->childCount() > 0)
        _activeImage->transform()->GetChild(0)->gameObject()->SetActive(true);
    SetActive(_activeBg, value);
    SetActive(_inactiveBg, !value);
}

// Keeps the active image but hides its first child and shows the inactive background, so today's
// tile still stands out once claimed.
void DailyRewardItem::EnableCurrentCollectedItem() {
    SetActive(_activeImage, true);
    if (_activeImage && _activeImage->transform()->childCount() > 0)
        _activeImage->transform()->GetChild(0)->gameObject()->SetActive(false);
    SetActive(_activeBg, false);
    SetActive(_inactiveBg, true);
}

void DailyRewardItem::SetCollected(bool value) { SetActive(_tick, value); }

// The tick object itself holds the collected state, so an item without one reports false.
bool DailyRewardItem::Collected() const { return _tick && _tick->activeSelf(); }

// The flag guards the claim in RewardClicked, and the animator gets the same value so both agree.
void DailyRewardItem::ToggleRewardInteractability(bool state) {
    _isInteractable = state;
    if (buttonAnimator) buttonAnimator->canBeClicked = state;
}

void DailyRewardItem::RewardClicked() {
    if (_isInteractable && handler) handler->ClaimCurrentReward(rewardData);
}

}  // namespace sh::game
