// The rating prompt, the no-network popup and the VIP subscription's popup and expiry in the
// running game.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/time/UtcClock.h"
#include "game/core/GameManager.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/RatingManager.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/monetization/VipStatus.h"
#include "game/services/SaveManager.h"
#include "service/LocalServiceConfig.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::ScratchDir;

bool Showing(GameHarness& h, const char* path) {
    return h.world().Find(path) != nullptr;  // only what is active is found
}

TEST(PromptsScene, RatingPromptAfterWonLevelsThenAfterADeclineThenNeverOnceRated) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
    RatingManager* r = RatingManager::instance;
    ASSERT_TRUE(r);
    // Default delays are 2: the first won level is the one whose end-of-level interstitial waits.
    r->IncrementLevel();
    EXPECT_FALSE(r->CanShowInterstitial());
    r->CheckForRating();
    EXPECT_FALSE(Showing(h, "Canvas/RatingPanel"));
    r->IncrementLevel();
    EXPECT_TRUE(r->CanShowInterstitial());
    r->CheckForRating();
    h.RunSeconds(0.5);
    ASSERT_TRUE(Showing(h, "Canvas/RatingPanel"));
    ASSERT_TRUE(h.TapElement("Canvas/RatingPanel/Popup/NoThanksButton"));
    h.RunSeconds(0.5);
    EXPECT_FALSE(Showing(h, "Canvas/RatingPanel"));

    // After the decline the next-level delay counts from 0 again.
    r->IncrementLevel();
    r->CheckForRating();
    EXPECT_FALSE(r->IsShowing());
    r->IncrementLevel();
    r->CheckForRating();
    h.RunSeconds(0.5);
    ASSERT_TRUE(h.TapElement("Canvas/RatingPanel/Popup/RateUsButton"));
    h.RunSeconds(0.5);
    EXPECT_EQ(SaveManager::LoadInt(RatingManager::KEY_RATING, 0), 1);
    EXPECT_GE(Platform::ReviewRequests(), 1);
    for (int i = 0; i < 5; ++i) r->IncrementLevel();
    r->CheckForRating();
    EXPECT_FALSE(r->IsShowing());
}

TEST(PromptsScene, NoNetworkPopupBlocksPlayUntilTheNetworkIsBackAndReconnectIsPressed) {
    Platform::SetForcedOffline(true);
    GameHarness h;
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
    h.RunSeconds(1);
    ASSERT_TRUE(Showing(h, "Canvas/NoNetworkPanel"));
    h.Tap(0.5f, 0.8f);  // a press on the popup's backdrop does not start play
    h.RunSeconds(0.5);
    EXPECT_FALSE(GameManager::gm->started);

    // The network comes back: the popup stays until reconnect is pressed.
    Platform::SetForcedOffline(false);
    h.RunSeconds(5);
    EXPECT_TRUE(Showing(h, "Canvas/NoNetworkPanel"));
    // Gone again; reconnect while offline keeps it up, and it goes once the network is back.
    Platform::SetForcedOffline(true);
    ASSERT_TRUE(h.TapElement("Canvas/NoNetworkPanel/Popup/ReconnectButton"));
    h.RunSeconds(5);
    EXPECT_TRUE(Showing(h, "Canvas/NoNetworkPanel"));
    Platform::SetForcedOffline(false);
    h.RunSeconds(3);
    EXPECT_FALSE(Showing(h, "Canvas/NoNetworkPanel"));
    ASSERT_TRUE(h.ConfirmTutorialVideo());  // the fresh install's clip, under the popup until now
    h.Tap(0.5f, 0.6f);
    h.RunSeconds(0.5);
    EXPECT_TRUE(GameManager::gm->started);
}

service::LocalServiceConfig VipCatalogue() {
    return service::ParseLocalServiceConfig(
        R"({"store": {"products": [{"id": "sinkhole.vip", "type": "subscription", "price": 6.99, "period_days": 7}]}})");
}

TEST(PromptsScene, VipPopupOpensByItselfOnceOnItsLevelAndASubscriptionLapsesOnTheClock) {
    ScratchDir dir;
    auto launch = [&](int64_t clockMs) {
        HarnessOptions o;
        o.dataDir = dir.Path();
        o.service = VipCatalogue();
        o.testLevel = 4;  // vip_first_launch_level
        auto h = std::make_unique<GameHarness>(o);
        UtcClock::Inject(clockMs);
        VipStatus::ResetForTests();
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
        h->RunSeconds(3);
        return h;
    };
    const int64_t start = *UtcClock::ParseIso8601("2027-01-01T09:00:00Z");
    {
        auto h = launch(start);
        ASSERT_TRUE(Showing(*h, "Canvas/VipPanel"));
        EXPECT_TRUE(h->JournalHas("IAPsuggested:VIP"));
        ASSERT_TRUE(h->TapElement("Canvas/VipPanel/Popup/SubscribeButton"));
        h->RunSeconds(1);
        EXPECT_TRUE(VipStatus::IsVip());
        EXPECT_TRUE(Showing(*h, "Canvas/VipSuccessPanel"));
        EXPECT_EQ(h->world().Find("Canvas/VipSuccessPanel/Popup/Validity")->GetComponent<Text>()->text(), "7 days");
    }
    {
        auto h = launch(start + 3 * 86400000LL);  // still subscribed: no popup, VIP on
        EXPECT_TRUE(VipStatus::IsVip());
        EXPECT_TRUE(GameManager::gm->isVip);
        EXPECT_FALSE(Showing(*h, "Canvas/VipPanel"));
        EXPECT_FALSE(h->JournalHas("\"kind\":\"banner\",\"op\":\"show\""));
    }
    {
        auto h = launch(start + 8 * 86400000LL);  // lapsed; the popup already showed once
        EXPECT_FALSE(VipStatus::IsVip());
        EXPECT_FALSE(GameManager::gm->isVip);
        EXPECT_FALSE(Showing(*h, "Canvas/VipPanel"));
    }
}

}  // namespace
}  // namespace sh::game
