#pragma once
// One chest of the room: its closed look (a button) and, once opened, its prize's icon and
// amount.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"
#include "game/economy/RewardData.h"

namespace sh {
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class ButtonAnimator;

class ChestRewardItem : public Behaviour {
public:
    Transform* _notCollectedPanel = nullptr;  // the closed chest
    Transform* _collectedPanel = nullptr;     // the opened chest with its prize
    Image* _collectItemIcon = nullptr;
    Text* _collectedItemAmountText = nullptr;
    ButtonAnimator* button = nullptr;
    RewardData rewardData;  // the prize it showed, once opened

    // Replaces the chest's click (the room wires it when it opens).
    void SetClick(std::function<void()> onClick);
    void SetClickable(bool value);
    bool Clickable() const;
    // Remembers the prize, shows its icon and amount, and opens the chest for good.
    void ShowRewardData(RewardData data, SpriteRef icon);
    bool Opened() const { return opened_; }

private:
    std::function<void()> onClick_;
    bool opened_ = false;
    bool listening_ = false;
};

}  // namespace sh::game
