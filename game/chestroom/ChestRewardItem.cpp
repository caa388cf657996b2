/*
 * Takes one chest from closed button to shown prize: the room sets its click and whether it can be
 * tapped, and ShowRewardData swaps the closed look for the prize, after which nothing here closes
 * it again.
 */
#include "game/chestroom/ChestRewardItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void ChestRewardItem::SetClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
    // The listener is added once and reads onClick_ at the time of the click, so a later SetClick
    // replaces the action without making one tap fire twice.
    if (button && !listening_) {
        listening_ = true;
        button->_onClickEvents.AddListener([h = handle<ChestRewardItem>()] {
            ChestRewardItem* item = h.Get();
            if (item && item->onClick_) item->onClick_();
        });
    }
}

void ChestRewardItem::SetClickable(bool value) {
    if (button) button->canBeClicked = value;
}

bool ChestRewardItem::Clickable() const { return button && button->canBeClicked; }

void ChestRewardItem::ShowRewardData(RewardData data, SpriteRef icon) {
    rewardData = data;
    opened_ = true;
    if (_collectItemIcon) {
        _collectItemIcon->sprite = icon;
        _collectItemIcon->preserveAspect = true;
    }
    if (_collectedItemAmountText) _collectedItemAmountText->SetText(std::to_string(data.rewardAmount));
    SetClickable(false);
    if (_notCollectedPanel) _notCollectedPanel->gameObject()->SetActive(false);
    if (_collectedPanel) {
        _collectedPanel->gameObject()->SetActive(true);
        // The reveal: the opened chest bursts up out of nothing with its prize.
        motion::DOKill(_collectedPanel);
        // Starts at 0.4, and OutBack carries it a little past 1.0 before it settles.
        _collectedPanel->SetLocalScale(Vec3::One() * 0.4f);
        motion::DOScale(_collectedPanel, 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
}

}  // namespace sh::game
