// The revive offer played in the game scene, pressed through the input path a finger takes:
// the seconds by the share of the goal reached, the three ways to pay, one revive per
// attempt, the decline and the run-out paths, and videos that fail or close early.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/ServiceTypes.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/revive/ReviveOffer.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kRevive = "Canvas/RevivePanel/Popup/ReviveButton";
constexpr const char* kGems = "Canvas/RevivePanel/Popup/ReviveGemsButton";
constexpr const char* kNoThanks = "Canvas/RevivePanel/Popup/NoThanksButton";

// A level whose weapons lie far from the hole: nothing is swallowed unless a test says so.
class Level {
public:
    explicit Level(service::LocalServiceConfig service = {}) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = 2;
        o.service = std::move(service);
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        EXPECT_TRUE(h->AnswerBossLevelClaim(false));  // the level asks first
        h->Tap(0.5f, 0.3f);
        gm = GameManager::gm;
    }
    // Runs the clock out with `share` of the required power collected; true once the offer
    // is open.
    bool TimeOut(float share) {
        gm->pc->totalPower = share * static_cast<float>(gm->powerRequiredForThisLevel);
        gm->time = 0;
        return h->RunUntil([] { return ReviveOffer::instance && ReviveOffer::instance->isReviveActive; }, 5);
    }
    bool FinaleStarted() const { return FinishSequence::instance && FinishSequence::instance->kind != FinaleKind::None; }
    // Presses an element once it shows (the buttons come in after the panel's pop).
    bool Press(const char* path, double within = 3) {
        return h->RunUntil([this, path] {
            GameObject* o = h->world().Find(path);
            return o && o->activeInHierarchy();
        }, within) && h->TapElement(path);
    }
    int Revives() const { return SaveManager::LoadInt(GameManager::KEY_REVIVES_OWNED, 0); }

    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
};

bool PanelShown() {
    return ReviveOffer::instance && ReviveOffer::instance->revivePanel->gameObject()->activeSelf();
}

TEST(ReviveOffer, SecondsByShareReachedAndPlayResumesWithThem) {
    struct Case {
        float share;
        int seconds;
        const char* text;
    } cases[] = {{0.2f, 15, "+15s"}, {0.6f, 8, "+8s"}, {0.9f, 5, "+5s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        Level l;
        ASSERT_GT(l.gm->powerRequiredForThisLevel, 0);
        ASSERT_TRUE(l.TimeOut(c.share));
        ReviveOffer* offer = ReviveOffer::instance;
        EXPECT_EQ(offer->reviveValue, c.seconds);
        EXPECT_EQ(offer->reviveValueText->text(), c.text);
        EXPECT_TRUE(l.h->JournalHas("\"Revive\""));  // the video is suggested with the offer
        ASSERT_TRUE(l.Press(kRevive));  // a video, which the local service pays at once
        ASSERT_TRUE(l.h->RunUntil([&] { return !l.gm->gameOver; }, 2));
        EXPECT_EQ(offer->state, ReviveOffer::State::Granted);
        EXPECT_TRUE(l.gm->isReviveGranted);
        EXPECT_NEAR(l.gm->percentBeforeRevive, c.share * 100, 1);  // whole percent, truncated
        EXPECT_TRUE(l.h->JournalHas("Booster:Revive_Level:3_Attempt:1"));
        EXPECT_TRUE(l.gm->canCollectWeapons);
        EXPECT_FALSE(l.FinaleStarted());
        // The timer restarted at the revive's seconds and runs again (its first tick shows
        // them and counts one off).
        EXPECT_EQ(l.gm->time, c.seconds);
        l.h->Frames(1);
        EXPECT_NEAR(l.gm->time, c.seconds - 1, 1e-4);
        EXPECT_EQ(l.gm->_totalTime, c.seconds);
        l.h->RunSeconds(2);
        EXPECT_NEAR(l.gm->time, c.seconds - 3, 1e-4);
        EXPECT_FALSE(PanelShown());
    }
}

TEST(ReviveOffer, EachWayToPayGrantsOneRevivePerAttempt) {
    enum class Pay { Owned, Gems, Video };
    for (Pay pay : {Pay::Owned, Pay::Gems, Pay::Video}) {
        SCOPED_TRACE(static_cast<int>(pay));
        int videos = 0;
        Level l;
        if (pay == Pay::Owned) SaveManager::SaveInt(GameManager::KEY_REVIVES_OWNED, 1);
        if (pay == Pay::Gems) l.gm->diamondManager->UpdateCurrency(3, true, false, false);
        const int64_t gems = l.gm->diamondManager->GetTotalCurrencyOwned();
        l.h->service().OnRewardedAdRewarded.Subscribe([&videos](const AdEvent&) { ++videos; });
        ASSERT_TRUE(l.TimeOut(0.3f));
        ASSERT_TRUE(l.Press(pay == Pay::Gems ? kGems : kRevive));
        ASSERT_TRUE(l.h->RunUntil([&] { return !l.gm->gameOver; }, 2));
        EXPECT_EQ(l.Revives(), 0);
        EXPECT_EQ(videos, pay == Pay::Video ? 1 : 0);
        EXPECT_EQ(l.gm->diamondManager->GetTotalCurrencyOwned(), pay == Pay::Gems ? gems - 1 : gems);

        // Out of time again: no second offer, the finale follows.
        l.gm->time = 0;
        ASSERT_TRUE(l.h->RunUntil([&] { return l.FinaleStarted(); }, 5));
        EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Granted);
        EXPECT_FALSE(PanelShown());
    }
}

TEST(ReviveOffer, GemsShortOfThePriceBuyNothing) {
    Level l;
    ASSERT_EQ(l.gm->diamondManager->GetTotalCurrencyOwned(), 0);
    ASSERT_TRUE(l.TimeOut(0.3f));
    ASSERT_TRUE(l.Press(kGems));
    l.h->Frames(30);
    EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Open);
    EXPECT_TRUE(l.gm->gameOver);
}

TEST(ReviveOffer, DeclineGoesOnAtOnceAndRunningOutAfterTheCountdown) {
    {
        Level l;
        ASSERT_TRUE(l.TimeOut(0.3f));
        EXPECT_FALSE(ReviveOffer::instance->noThanksButton->activeSelf());  // not before the delay
        ASSERT_TRUE(l.Press(kNoThanks));
        const double pressed = l.h->GameTime();
        ASSERT_TRUE(l.h->RunUntil([&] { return l.FinaleStarted(); }, 1));
        EXPECT_LT(l.h->GameTime() - pressed, 0.1);
        EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Declined);
        EXPECT_FALSE(l.gm->isReviveGranted);
        EXPECT_FALSE(l.h->JournalHas("Booster:Revive"));
    }
    {
        Level l;
        ASSERT_TRUE(l.TimeOut(0.3f));
        const double opened = l.h->GameTime();
        ASSERT_TRUE(l.h->RunUntil([&] { return l.FinaleStarted(); }, 15));
        EXPECT_NEAR(l.h->GameTime() - opened, l.gm->reviveTimer + 0.8, 0.1);
        EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Expired);
    }
}

TEST(ReviveOffer, AVideoThatFailsOrClosesEarlyGrantsNothingAndTheOfferRunsOut) {
    for (service::AdOutcome outcome : {service::AdOutcome::Failed, service::AdOutcome::Skipped}) {
        SCOPED_TRACE(service::ToString(outcome));
        service::LocalServiceConfig config;
        config.ad(AdKind::Rewarded).outcome = outcome;
        config.duplicateRewardedEvent = true;  // and no reward twice either
        Level l(config);
        ASSERT_TRUE(l.TimeOut(0.3f));
        ASSERT_TRUE(l.Press(kRevive));
        ASSERT_TRUE(l.h->RunUntil([&] { return l.FinaleStarted(); }, 15));
        EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Expired);
        EXPECT_FALSE(l.gm->isReviveGranted);
        EXPECT_FALSE(l.h->JournalHas("Booster:Revive"));
    }
}

TEST(ReviveOffer, AVideoThatNeverClosesStillRevivesOnceWhenItPaid) {
    service::LocalServiceConfig config;
    config.adNeverCloses = true;
    config.duplicateRewardedEvent = true;
    Level l(config);
    ASSERT_TRUE(l.TimeOut(0.3f));
    ASSERT_TRUE(l.Press(kRevive));
    // The game is held while the ad shows, and let go a moment after its reward.
    ASSERT_TRUE(l.h->RunUntil([&] { return !l.gm->gameOver; }, 10));
    EXPECT_EQ(ReviveOffer::instance->state, ReviveOffer::State::Granted);
    EXPECT_EQ(l.gm->_totalTime, ReviveOffer::instance->reviveValue);
    EXPECT_FALSE(l.FinaleStarted());
}

}  // namespace
}  // namespace sh::game
