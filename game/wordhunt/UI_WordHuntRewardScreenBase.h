#pragma once
// The screen a completed word opens: the word, its reward (icon and amount) and the ways to
// take it: a free claim, or a claim by rewarded video; with the additional reward, a video
// that pays both; and a decline. It only reports the choice; the word hunt pays and closes it.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/wordhunt/WordHuntContent.h"

namespace sh {
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class UI_WordHuntRewardScreenBase : public Behaviour {
public:
    static constexpr const char* kClaimPlacement = "WordHuntReward";
    static constexpr const char* kExtraPlacement = "WordHuntAdditionalReward";

    GameObject* _claimButton = nullptr;
    GameObject* _rvClaimButton = nullptr;
    GameObject* _rvClaimExtraButton = nullptr;
    GameObject* _loseItButton = nullptr;
    Image* rewardIcon = nullptr;
    Text* rewardAmount = nullptr;
    Text* wordTmp = nullptr;
    // The additional reward, as the extra button shows it.
    Image* additionalRewardIcon = nullptr;
    Text* additionalRewardAmount = nullptr;
    std::optional<BaseWordHuntRewardData> _reward, _additionalReward;
    std::function<void(const BaseWordHuntRewardData&)> OnRewardClaimed;
    std::function<void(const BaseWordHuntRewardData&, const BaseWordHuntRewardData&)> OnAdditionalRewardClaimed;
    std::function<void()> OnRewardNotClaimed;
    bool initialized = false;
    bool rvClaimed = false;

    // The rewarded-video buttons' ads (the game controller's ShowRV); the callback runs once,
    // when the video rewards. None: the video buttons do nothing.
    std::function<void(std::function<void()>, std::string)> showRewardedVideo;

    virtual void Init(const std::string& word, const BaseWordHuntRewardData& reward,
                      const std::optional<BaseWordHuntRewardData>& additionalReward, bool claimWithRv,
                      bool claimExtraWithRv, std::function<void(const BaseWordHuntRewardData&)> onRewardClaimed,
                      std::function<void(const BaseWordHuntRewardData&, const BaseWordHuntRewardData&)>
                          onAdditionalRewardClaimed,
                      std::function<void()> onRewardNotClaimed);
    void Hide();
    bool IsOpen() const { return open_; }

    // The buttons' actions.
    void OnClaimButtonClicked();
    void OnRvClaimButtonClicked();       // asks for the video ...
    void OnRvClaimed();                  // ... which rewards here
    void OnExtraRvClaimButtonClicked();
    void OnExtraRvClaimed();
    void OnLoseItButtonClicked();

    void OnDestroy() override;

protected:
    bool open_ = false;
};

}  // namespace sh::game
