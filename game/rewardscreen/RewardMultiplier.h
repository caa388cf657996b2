#pragma once
// The reward multiplier on the win end screen: a hand sweeps back and forth over a bar of
// multiplier zones; the claim button stops it and asks for a rewarded video that pays the
// level's coins times the zone under the hand, the decline button (shown after the
// controller's no-thanks delay) pays the plain coins. Every fifth screen (or by the second
// rule, to players who never watched a multiplier video) the super variant shows its own
// richer zones and adds one bonus gem. Whatever the ad does, the coins are paid once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/endscreen/EndScreenRules.h"
#include "game/endscreen/RewardFlow.h"

namespace sh {
class Text;
class Button;
}  // namespace sh

namespace sh::game {

class RewardMultiplier : public Behaviour {
public:
    static constexpr const char* KEY_SUPER_MULTIPLIER_COUNT = "SuperMultiplierCount";
    static constexpr const char* KEY_NORMAL_RVS_WATCHED = "NormalRewardMultiplierRVsWatched";
    static constexpr const char* KEY_SUPER_RVS_WATCHED = "SuperRewardMultiplierRVsWatched";

    GameObject* noThanksButton = nullptr;
    GameObject* touchBlocker = nullptr;
    Transform* hand = nullptr;
    std::vector<GameObject*> wayPoints;  // the hand turns to each one's local rotation
    std::vector<float> multiplierValues_clockwise, multiplierValues_counterClockwise;
    GameObject* superMultiplierUI = nullptr;
    std::vector<GameObject*> superMultiplierUIElements, normalMultiplierUIElements;
    Transform* claimButton = nullptr;
    std::vector<GameObject*> superMultiplierWayPoints;
    std::vector<float> superMultiplierValues_clockwise, superMultiplierValues_counterClockwise;
    bool isSuperMultiplierActive = false;
    Text* rewardValue = nullptr;
    GameObject* gemReward = nullptr;
    GameObject* pointer = nullptr;  // the arrow towards the claim, gone once paid
    int64_t baseCoinsEarned = 0;
    float handSpeed = 150;  // degrees a second

    // What the screen hands over: the coins (GrantCoins) and the bonus gem's flight.
    std::function<void(int64_t)> grantCoins;
    std::function<void()> flyBonusGem;

    RewardMultiplier() = default;
    RewardMultiplier(const RewardMultiplier&) = delete;

    void OnEnable() override;
    void OnDestroy() override;

    void ClaimClicked();
    void NoThanksClicked();
    void EnableNoThanksButton();
    float GetRewardValue() const;
    const char* GetRvId() const { return endscreen::RewardFlow::RvId(isSuperMultiplierActive); }

    int wayPoint() const { return sweep_.wayPoint; }
    int dir() const { return sweep_.dir; }
    bool Sweeping() const { return sweeping_; }
    bool Paid() const { return flow_ && flow_->Paid(); }
    bool Started() const { return started_; }
    // The zone values after the served-length check (what the hand pays from).
    const std::vector<float>& Clockwise() const { return clockwise_; }

private:
    void Begin();
    bool ChooseSuper() const;
    void HeadForWayPoint();
    void Arrived();
    void RefreshRewardValue();
    void StopSweep();
    void Settle();

    bool started_ = false;
    bool sweeping_ = false;
    endscreen::Sweep sweep_;
    std::vector<GameObject*> activeWayPoints_;
    std::vector<float> clockwise_, counterClockwise_;
    Tween handTween_;
    std::unique_ptr<endscreen::RewardFlow> flow_;
};

}  // namespace sh::game
