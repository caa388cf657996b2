#include "game/wordhunt/UI_WordHuntRewardScreenBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/ui/UiArt.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game {

namespace {

void ShowReward(Image* icon, Text* amount, const BaseWordHuntRewardData& reward) {
    if (icon)
        if (SpriteRef s = UiArt::Get(reward.RewardIcon())) icon->sprite = s;
    if (amount) amount->SetText(std::to_string(reward.rewardAmount));
}

}  // namespace

void UI_WordHuntRewardScreenBase::Init(
    const std::string& word, const BaseWordHuntRewardData& reward,
    const std::optional<BaseWordHuntRewardData>& additionalReward, bool claimWithRv, bool claimExtraWithRv,
    std::function<void(const BaseWordHuntRewardData&)> onRewardClaimed,
    std::function<void(const BaseWordHuntRewardData&, const BaseWordHuntRewardData&)> onAdditionalRewardClaimed,
    std::function<void()> onRewardNotClaimed) {
    AdsAnalyticsService::Instance().PackageSuggested(wordhunt::kPackageId, true);
    gameObject()->SetActive(true);
    open_ = true;
    _reward = reward;
    _additionalReward = additionalReward;
    if (_claimButton) _claimButton->SetActive(!claimWithRv);
    if (_rvClaimButton) _rvClaimButton->SetActive(claimWithRv);
    if (_rvClaimExtraButton) _rvClaimExtraButton->SetActive(claimExtraWithRv && additionalReward.has_value());
    ShowReward(rewardIcon, rewardAmount, reward);
    if (additionalReward) ShowReward(additionalRewardIcon, additionalRewardAmount, *additionalReward);
    if (wordTmp) wordTmp->SetText(word);
    OnRewardClaimed = std::move(onRewardClaimed);
    OnAdditionalRewardClaimed = std::move(onAdditionalRewardClaimed);
    OnRewardNotClaimed = std::move(onRewardNotClaimed);
    initialized = true;
    rvClaimed = false;
}

void UI_WordHuntRewardScreenBase::Hide() {
    if (!open_) return;
    open_ = false;
    gameObject()->SetActive(false);
    AdsAnalyticsService::Instance().PackageSuggested(wordhunt::kPackageId, false);
}

void UI_WordHuntRewardScreenBase::OnDestroy() {
    // Closed with the scene while open: the suggestion ends with it.
    if (open_) AdsAnalyticsService::Instance().PackageSuggested(wordhunt::kPackageId, false);
    open_ = false;
}

void UI_WordHuntRewardScreenBase::OnClaimButtonClicked() {
    if (rvClaimed || !_reward) return;
    AdsAnalyticsService::Instance().PackageTriggered(wordhunt::kPackageId);
    if (OnRewardClaimed) OnRewardClaimed(*_reward);
}

void UI_WordHuntRewardScreenBase::OnRvClaimButtonClicked() {
    if (!showRewardedVideo) return;
    showRewardedVideo([h = handle<UI_WordHuntRewardScreenBase>()] {
        if (auto* s = h.Get()) s->OnRvClaimed();
    }, kClaimPlacement);
}

void UI_WordHuntRewardScreenBase::OnRvClaimed() {
    if (!open_ || !_reward) return;
    AdsAnalyticsService::Instance().PackageTriggered(wordhunt::kPackageId);
    if (OnRewardClaimed) OnRewardClaimed(*_reward);
    rvClaimed = true;
}

void UI_WordHuntRewardScreenBase::OnExtraRvClaimButtonClicked() {
    if (!showRewardedVideo) return;
    showRewardedVideo([h = handle<UI_WordHuntRewardScreenBase>()] {
        if (auto* s = h.Get()) s->OnExtraRvClaimed();
    }, kExtraPlacement);
}

void UI_WordHuntRewardScreenBase::OnExtraRvClaimed() {
    if (!open_ || !_reward) return;
    AdsAnalyticsService::Instance().PackageTriggered(wordhunt::kPackageId);
    if (OnAdditionalRewardClaimed) {
        if (_additionalReward)
            OnAdditionalRewardClaimed(*_reward, *_additionalReward);
        else if (OnRewardClaimed)
            OnRewardClaimed(*_reward);
    }
    rvClaimed = true;
}

void UI_WordHuntRewardScreenBase::OnLoseItButtonClicked() {
    if (OnRewardNotClaimed) OnRewardNotClaimed();
}

}  // namespace sh::game
