#pragma once
// A plain end state: win or fail, the coins the level pays with the finale's multiplier, the
// boss damage figure, the reward multiplier's claim after a win, and the button that takes
// the plain coins and goes on (GrantCoins). A failed level credits its coins on its own.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/endscreen/EndScreenRules.h"
#include "game/endscreen/RewardFlow.h"
#include "game/finish/EndScreenSeam.h"

namespace sh {
class Text;
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class MinimalEndScreen : public Behaviour, public EndScreenSeam {
public:
    Text* title = nullptr;
    Text* coinsText = nullptr;
    Text* detailText = nullptr;
    GameObject* collectButton = nullptr;  // the win variant's decline: the plain coins
    // The win variant's reward multiplier: the zone under the sweeping hand and its claim.
    GameObject* claimButton = nullptr;
    Text* rewardValue = nullptr;
    std::vector<float> clockwise{2, 2, 3, 5, 3, 2}, counterClockwise{2, 3, 5, 3, 2, 2};
    float stepSeconds = 0.2f;  // 30 degrees between marks at 150 degrees per second
    std::function<void(int64_t coins, int gems)> onCollect;

    void ShowBanner(const EndBanner& banner) override;
    bool IsShowing() const override { return showing_; }
    void Collect();
    void ClaimClicked();
    void Update() override;
    const endscreen::Sweep& sweep() const { return sweep_; }
    const EndBanner& banner() const { return banner_; }

private:
    EndBanner banner_;
    bool showing_ = false;
    bool collected_ = false;
    endscreen::Sweep sweep_;
    float stepTimer_ = 0;
    std::unique_ptr<endscreen::RewardFlow> flow_;
    void RefreshRewardValue();
    void StartRewardMultiplier();
};

MinimalEndScreen* BuildMinimalEndScreen(World& world, Transform* canvas);

}  // namespace sh::game
