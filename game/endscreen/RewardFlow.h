#pragma once
// How the end screen pays: the reward multiplier's claim (a rewarded video, then the coins
// times the zone the hand stopped on) or its decline (the plain coins), and the retry
// variant's plain coins. Whatever the ad service does (no ad, a video closed early, a reward
// reported twice, a reward arriving after a decline) the level's coins are paid exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sh::game::endscreen {

class RewardFlow {
public:
    struct Hooks {
        // Requests a rewarded video; the callback runs when (if) it rewards.
        std::function<void(std::function<void()> onRewarded, const std::string& placement)> showRV;
        std::function<void(int64_t amount)> grantCoins;
        // Resource event: currency ("Coins", "Diamonds"), amount, item type, item id.
        std::function<void(const char* currency, int64_t amount, const char* itemType, const char* itemId)> resource;
        // A multiplier video watched (true for the super variant): the saved counters.
        std::function<void(bool super)> videoWatched;
        // The super variant's bonus gem.
        std::function<void()> grantBonusGem;
    };

    RewardFlow(int64_t baseCoins, bool super, Hooks hooks);
    ~RewardFlow();
    RewardFlow(const RewardFlow&) = delete;
    RewardFlow& operator=(const RewardFlow&) = delete;

    // The claim button with the multiplier under the hand. A claim while a video is pending,
    // or after payment, does nothing more than ask again for the video.
    void Claim(float multiplierAtHand);
    void Decline();
    // The retry variant: the plain coins, no video (reported as the base reward).
    void PayPlain();

    static const char* RvId(bool super) { return super ? "RewardSuperMultiplier" : "RewardMultiplier"; }
    bool Paid() const { return paid_; }
    bool Claimed() const { return claimed_; }
    float multiplierValue() const { return multiplierValue_; }
    int64_t baseCoins() const { return baseCoins_; }

private:
    void Rewarded();

    int64_t baseCoins_;
    bool super_;
    Hooks hooks_;
    float multiplierValue_ = 1;
    bool claimed_ = false;
    bool paid_ = false;
    // Rewarded callbacks outlive nothing: one arriving after the screen is gone is dropped.
    std::shared_ptr<RewardFlow*> self_;
};

}  // namespace sh::game::endscreen
