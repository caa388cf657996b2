// The reward flow against a scripted ad service: every path pays the level's coins exactly
// once, whether the video is missing, rewards twice, rewards late or never closes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/endscreen/RewardFlow.h"

namespace sh::game::endscreen {
namespace {

struct Service {
    std::vector<std::function<void()>> pending;
    std::vector<std::string> placements;
    std::vector<int64_t> grants;
    std::vector<std::string> events;
    int normalWatched = 0, superWatched = 0, gems = 0;

    RewardFlow::Hooks Hooks() {
        RewardFlow::Hooks h;
        h.showRV = [this](std::function<void()> cb, const std::string& placement) {
            pending.push_back(std::move(cb));
            placements.push_back(placement);
        };
        h.grantCoins = [this](int64_t a) { grants.push_back(a); };
        h.resource = [this](const char* currency, int64_t amount, const char*, const char* id) {
            events.push_back(std::string(currency) + ":" + std::to_string(amount) + ":" + id);
        };
        h.videoWatched = [this](bool super) { ++(super ? superWatched : normalWatched); };
        h.grantBonusGem = [this] { ++gems; };
        return h;
    }
};

TEST(RewardFlow, AClaimPaysTheMultipliedCoinsOnceEvenWhenRewardedTwice) {
    Service ad;
    RewardFlow flow(1000, false, ad.Hooks());
    flow.Claim(3);
    ASSERT_EQ(ad.pending.size(), 1u);
    EXPECT_EQ(ad.placements[0], "RewardMultiplier");
    EXPECT_TRUE(ad.grants.empty()) << "nothing is paid before the video rewards";
    ad.pending[0]();
    ad.pending[0]();  // the service reports the reward twice
    flow.Decline();   // and the decline button is still live
    EXPECT_EQ(ad.grants, (std::vector<int64_t>{3000}));
    EXPECT_EQ(ad.events, (std::vector<std::string>{"Coins:3000:Multiplier"}));
    EXPECT_EQ(ad.normalWatched, 1);
}

TEST(RewardFlow, NoVideoLeavesBothButtonsAndTheFirstStopHolds) {
    Service ad;
    RewardFlow flow(500, false, ad.Hooks());
    flow.Claim(4);
    flow.Claim(2);  // claimed again after the video failed: the hand stays where it stopped
    EXPECT_TRUE(ad.grants.empty());
    ad.pending.back()();
    EXPECT_EQ(ad.grants, (std::vector<int64_t>{2000}));

    Service none;
    RewardFlow declined(500, false, none.Hooks());
    declined.Claim(4);  // the video closes early: no reward
    declined.Decline();
    none.pending[0]();  // a reward arriving after the decline is not paid again
    EXPECT_EQ(none.grants, (std::vector<int64_t>{500}));
    EXPECT_EQ(none.events, (std::vector<std::string>{"Coins:500:Basic"}));
    EXPECT_EQ(none.normalWatched, 0);
}

TEST(RewardFlow, SuperVariantAddsAGemAndRetryPaysPlainCoins) {
    Service ad;
    RewardFlow flow(100, true, ad.Hooks());
    flow.Claim(10);
    EXPECT_EQ(ad.placements[0], "RewardSuperMultiplier");
    ad.pending[0]();
    EXPECT_EQ(ad.grants, (std::vector<int64_t>{1000}));
    EXPECT_EQ(ad.gems, 1);
    EXPECT_EQ(ad.superWatched, 1);
    EXPECT_EQ(ad.events, (std::vector<std::string>{"Coins:1000:Multiplier", "Diamonds:1:Multiplier"}));

    Service retry;
    RewardFlow plain(321, false, retry.Hooks());
    plain.PayPlain();
    plain.PayPlain();
    EXPECT_EQ(retry.grants, (std::vector<int64_t>{321}));
    EXPECT_EQ(retry.events, (std::vector<std::string>{"Coins:321:Basic"}));
    EXPECT_TRUE(retry.pending.empty());
}

TEST(RewardFlow, AVideoThatClosesAfterTheScreenIsGonePaysNothing) {
    Service ad;
    auto flow = std::make_unique<RewardFlow>(100, false, ad.Hooks());
    flow->Claim(2);
    flow.reset();
    ad.pending[0]();
    EXPECT_TRUE(ad.grants.empty());
}

}  // namespace
}  // namespace sh::game::endscreen
