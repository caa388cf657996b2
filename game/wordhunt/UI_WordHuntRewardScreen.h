#pragma once
// The reward screen with motion: its buttons pop in one after another, each 0.2 s after the
// one before (real time), the last of the list (the decline) 2 s after.

#include <vector>

#include "game/wordhunt/UI_WordHuntRewardScreenBase.h"

namespace sh::game {

class UI_WordHuntRewardScreen : public UI_WordHuntRewardScreenBase {
public:
    std::vector<GameObject*> _allButtons;  // in reveal order; each pops from scale 0
    Transform* card = nullptr;             // the card that pops in as the screen opens

    void Init(const std::string& word, const BaseWordHuntRewardData& reward,
              const std::optional<BaseWordHuntRewardData>& additionalReward, bool claimWithRv, bool claimExtraWithRv,
              std::function<void(const BaseWordHuntRewardData&)> onRewardClaimed,
              std::function<void(const BaseWordHuntRewardData&, const BaseWordHuntRewardData&)>
                  onAdditionalRewardClaimed,
              std::function<void()> onRewardNotClaimed) override;

private:
    Routine RevealButtons(std::vector<float> times);
};

}  // namespace sh::game
