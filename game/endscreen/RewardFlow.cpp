/*
 * Pays a level's coins through hooks supplied by the caller. Claim requests a video whose callback
 * runs Rewarded and pays the multiplied amount, while Decline and PayPlain pay the base amount at
 * once. They share paid_, which is set before the paying hooks run, so the first path to pay shuts
 * out the others even if a hook calls back in.
 */
#include "game/endscreen/RewardFlow.h"

#include "game/endscreen/EndScreenRules.h"

namespace sh::game::endscreen {

RewardFlow::RewardFlow(int64_t baseCoins, bool super, Hooks hooks)
    : baseCoins_(baseCoins < 0 ? 0 : baseCoins), super_(super), hooks_(std::move(hooks)),
      self_(std::make_shared<RewardFlow*>(this)) {}

// Callbacks hold only a weak reference to this box; emptying it also stops one that has already
// locked it.
RewardFlow::~RewardFlow() {
    *self_ = nullptr;
}

void RewardFlow::Claim(float multiplierAtHand) {
    if (paid_) return;
    if (!claimed_) multiplierValue_ = multiplierAtHand;  // the hand stopped at the first claim
    // Claiming does not close the flow: without a reward, the player can still claim again or
    // decline.
    claimed_ = true;
    if (!hooks_.showRV) return;
    std::weak_ptr<RewardFlow*> weak = self_;
    hooks_.showRV(
        [weak] {
            if (auto alive = weak.lock(); alive && *alive) (*alive)->Rewarded();
        },
        RvId(super_));
}

void RewardFlow::Rewarded() {
    if (paid_) return;
    paid_ = true;
    if (hooks_.videoWatched) hooks_.videoWatched(super_);
    // The multiplier is the one frozen at the first claim: 3 x 800 pays 2400.
    const int64_t amount = MultipliedCoins(multiplierValue_, baseCoins_);
    if (hooks_.grantCoins) hooks_.grantCoins(amount);
    if (super_ && hooks_.grantBonusGem) hooks_.grantBonusGem();
    if (hooks_.resource) {
        hooks_.resource("Coins", amount, "Reward", "Multiplier");
        if (super_) hooks_.resource("Diamonds", 1, "Reward", "Multiplier");
    }
}

void RewardFlow::Decline() {
    if (paid_) return;
    paid_ = true;
    if (hooks_.grantCoins) hooks_.grantCoins(baseCoins_);
    if (hooks_.resource) hooks_.resource("Coins", baseCoins_, "Reward", "Basic");
}

void RewardFlow::PayPlain() {
    if (paid_) return;
    paid_ = true;
    if (hooks_.grantCoins) hooks_.grantCoins(baseCoins_);
    // Every coin the wallet gains is reported: the plain coins are the base reward.
    if (hooks_.resource) hooks_.resource("Coins", baseCoins_, "Reward", "Basic");
}

}  // namespace sh::game::endscreen
