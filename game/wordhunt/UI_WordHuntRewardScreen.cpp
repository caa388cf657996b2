#include "game/wordhunt/UI_WordHuntRewardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "game/wordhunt/WordHuntRules.h"

namespace sh::game {

void UI_WordHuntRewardScreen::Init(
    const std::string& word, const BaseWordHuntRewardData& reward,
    const std::optional<BaseWordHuntRewardData>& additionalReward, bool claimWithRv, bool claimExtraWithRv,
    std::function<void(const BaseWordHuntRewardData&)> onRewardClaimed,
    std::function<void(const BaseWordHuntRewardData&, const BaseWordHuntRewardData&)> onAdditionalRewardClaimed,
    std::function<void()> onRewardNotClaimed) {
    UI_WordHuntRewardScreenBase::Init(word, reward, additionalReward, claimWithRv, claimExtraWithRv,
                                      std::move(onRewardClaimed), std::move(onAdditionalRewardClaimed),
                                      std::move(onRewardNotClaimed));
    if (card) {
        motion::DOKill(card);
        card->SetLocalScale(Vec3::One() * 0.6f);
        motion::DOScale(card, 1.0f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
    }
    std::vector<bool> active;
    for (GameObject* button : _allButtons) {
        active.push_back(button && button->activeSelf());
        if (button) {
            motion::DOKill(button->transform());
            button->transform()->SetLocalScale(Vec3::Zero());
        }
    }
    StopAllCoroutines();
    StartCoroutine(RevealButtons(wordhunt::RevealTimes(active)));
}

Routine UI_WordHuntRewardScreen::RevealButtons(std::vector<float> times) {
    float waited = 0;
    for (size_t i = 0; i < _allButtons.size() && i < times.size(); ++i) {
        if (times[i] < 0) continue;
        co_await WaitForSecondsRealtime(times[i] - waited);
        waited = times[i];
        if (GameObject* button = _allButtons[i])
            motion::DOScale(button->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

}  // namespace sh::game
