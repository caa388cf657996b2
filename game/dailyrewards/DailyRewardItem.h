#pragma once
// One gift of the daily row: its day, icon and amount, the highlight while it is today's, the
// tick once claimed, and its button.

#include "engine/core/Behaviour.h"
#include "game/economy/RewardData.h"

namespace sh {
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class ButtonAnimator;
class DailyRewardsHandler;

class DailyRewardItem : public Behaviour {
public:
    DailyRewardsHandler* handler = nullptr;
    RewardData sceneRewardData;      // the gift as the row was made
    RewardData rewardData;           // the gift shown and granted (after the swaps)
    RewardData _alternateRewardData; // what a skin gives way to
    GameObject* _activeBg = nullptr;
    GameObject* _inactiveBg = nullptr;
    Image* icon = nullptr;
    Text* _amountText = nullptr;
    GameObject* _activeImage = nullptr;  // the highlight; its first child shows while claimable
    GameObject* _tick = nullptr;
    bool _isInteractable = false;
    ButtonAnimator* buttonAnimator = nullptr;

    // The amount text of a skin gift is a word: redrawn when enabled (and, through the builder's
    // listener, when the language changes).
    void OnEnable() override;

    void UpdateLocalizationText();
    // Chooses the gift to show (see the rules) and draws it.
    void InitItem();
    void SetItemActive(bool value);
    void EnableCurrentCollectedItem();
    void SetCollected(bool value);
    void ToggleRewardInteractability(bool state);
    void RewardClicked();
    bool Collected() const;
};

}  // namespace sh::game
