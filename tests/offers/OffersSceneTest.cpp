// The offers around a level in the game scene: the trial skin's claim popup in front of the end
// screen (claimed once through a video, declined, a video that fails; the autoplay bot going
// through it), the level banners' sequence, the homescreen gem offer and the power-up entry
// points on the timer and the magnet.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ServiceTypes.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/hole/PlayerController.h"
#include "game/offers/HomescreenGemOffer.h"
#include "game/offers/LevelBanner.h"
#include "game/monetization/RatingManager.h"
#include "game/offers/TrialSkinClaimPopup.h"
#include "game/services/SaveManager.h"
#include "game/skins/ShopManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

// Plays a small generated level in the harness and drives the offers by taps on canvas paths, by
// direct calls on the managers and by setting the game's timer. A test fills in the service's
// settings first, because Level hands them to the harness as it starts; after that it acts, lets
// frames or seconds run, and reads the result from the scene, the save or the journal.
// GameManager, FinishSequence, ShopManager and the popup are reached through static instances that
// belong to the running scene, so they are read after a Level has been built.
constexpr const char* kClaim = "Canvas/TrialSkinClaimPanel/Popup/ClaimButton";
constexpr const char* kNoThanks = "Canvas/TrialSkinClaimPanel/Popup/NoThanksButton";

// Owns a scratch content folder and the harness running on it, and returns from its constructor
// once gameplay can start. Unless the bot plays, the boss claim has been answered by then, so a
// test's first tap reaches the start screen.
class Level {
public:
    // `bossClaim`: the answer to the level's boss claim (the bot answers on its own).
    explicit Level(service::LocalServiceConfig service = {}, bool bot = false, int level = 2, bool boot = false,
                   bool bossClaim = false) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "skins"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        // Every layout holds a trial skin pickup and a chest key, out of the hole's way.
        std::string layout = LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}});
        // Inserts before the last character, so LayoutJson's text must end in its closing brace
        // with nothing after it; the leading comma then continues the same JSON object.
        layout.insert(layout.size() - 1, R"(,"pickups":[{"type":"trialSkin","at":[-4,-8]},{"type":"key","at":[4,4]}])");
        for (int i = 1; i <= 4; ++i) dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", layout);
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = level;
        o.autoplay = bot;
        o.boot = boot;  // the boot scene's test settings read the served remote variables
        o.service = std::move(service);
        h = std::make_unique<GameHarness>(o);
        // EXPECT and not ASSERT, since a constructor cannot return the way a failed ASSERT does. A
        // start-up that times out is reported here, and the lines below still run.
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        if (!bot) h->AnswerBossLevelClaim(bossClaim);  // an ordinary level asks first
        gm = GameManager::gm;
    }
    // Waits for the element to be active along with its parents, then taps it. When it never
    // shows, the && skips the tap and the result is false, so callers wrap this in ASSERT_TRUE.
    bool Press(const char* path, double within = 3) {
        return h->RunUntil([this, path] {
            GameObject* o = h->world().Find(path);
            return o && o->activeInHierarchy();
        }, within) && h->TapElement(path);
    }
    // Null when there is no finish sequence or its end screen is of another type. The tests use
    // the result unchecked, so call it once the level is up.
    static EndScreen* EndState() {
        return FinishSequence::instance ? dynamic_cast<EndScreen*>(FinishSequence::instance->endScreen) : nullptr;
    }
    // A level won in the trial skin ends: the finale asks for the end screen.
    void EndInTrialSkin() {
        h->Tap(0.5f, 0.3f);
        h->Frames(2);
        // Set by hand in place of collecting the pickup, and before the call below, so that the
        // finale finds a skin on trial when the end screen is asked for. The 1.5 is the multiplier
        // that the decline test reads back from the banner values.
        gm->isHoleSkinTrialActive = true;
        FinishSequence::instance->ShowEndScreen(true, 0, 1.5f);
    }

    // Members are destroyed in reverse order, so the harness shuts down before the folder it reads
    // from goes. The pointer gm owns nothing and is set once, in the constructor; it does not
    // follow a scene change.
    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
};

TEST(TrialSkinPopup, DeclineOpensTheEndScreenWithTheParkedFigures) {
    Level l;
    l.EndInTrialSkin();
    TrialSkinClaimPopup* popup = TrialSkinClaimPopup::instance;
    ASSERT_TRUE(l.h->RunUntil([popup] { return popup->IsOpen(); }, 2));
    // The end screen was already asked for, yet it must hold back while the popup is open; its
    // win, multiplier and coins are checked after the decline.
    EXPECT_FALSE(Level::EndState()->IsShowing());
    EXPECT_TRUE(l.h->JournalHas("MysteryBox"));
    EXPECT_FALSE(popup->trialHoleSkinNoThanksButton->activeSelf());  // not before the delay
    ASSERT_TRUE(l.Press(kNoThanks));
    ASSERT_TRUE(l.h->RunUntil([] { return Level::EndState()->IsShowing(); }, 1));
    EXPECT_FALSE(l.gm->isHoleSkinTrialActive);
    EXPECT_FALSE(popup->claimed);
    EXPECT_TRUE(Level::EndState()->bannerValues().isWin);
    EXPECT_FLOAT_EQ(Level::EndState()->bannerValues().multiplier, 1.5f);
    EXPECT_EQ(Level::EndState()->bannerValues().coins, FinishSequence::instance->coinsPaid);
}

TEST(TrialSkinPopup, AClaimedVideoGrantsTheSkinOnceAndTheEndScreenFollows) {
    service::LocalServiceConfig config;
    // The reward is reported twice for one video, and the claim has to come out as a single one.
    config.duplicateRewardedEvent = true;
    Level l(config);
    ShopManager* shop = ShopManager::instance;
    ASSERT_TRUE(shop);
    // Read before the claim, so the checks at the end follow this very skin, whatever the shop
    // would offer for trial once it is unlocked.
    const int trial = shop->FetchTrialSkinIndex();
    ASSERT_GE(trial, 0) << "the shipped skins hold a skin to try";
    ASSERT_FALSE(shop->IsSkinUnlocked(trial));
    EXPECT_EQ(shop->trialImage, TrialSkinClaimPopup::instance->trialHoleSkinImage) << "the shop shows its skin there";
    l.EndInTrialSkin();
    l.h->RunSeconds(0.3);  // the popup's pop
    ASSERT_TRUE(l.Press(kClaim));
    // Nothing is tapped between the claim and this wait: the rewarded video alone must lead on to
    // the end screen.
    ASSERT_TRUE(l.h->RunUntil([] { return Level::EndState()->IsShowing(); }, 2));
    EXPECT_TRUE(TrialSkinClaimPopup::instance->claimed);
    EXPECT_TRUE(shop->IsSkinUnlocked(trial));
    EXPECT_EQ(shop->FetchCurrentSkinIndex(), trial);
    // The decline button never came back to hand the skin over a second time.
    EXPECT_FALSE(TrialSkinClaimPopup::instance->trialHoleSkinNoThanksButton->activeSelf());
}

TEST(TrialSkinPopup, AFailingVideoGrantsNothingAndTheDeclineStillLeadsOn) {
    // A fresh Level per outcome, so the second pass starts from its own scene.
    for (service::AdOutcome outcome : {service::AdOutcome::Failed, service::AdOutcome::Skipped}) {
        SCOPED_TRACE(service::ToString(outcome));
        service::LocalServiceConfig config;
        config.ad(AdKind::Rewarded).outcome = outcome;
        Level l(config);
        const int trial = ShopManager::instance->FetchTrialSkinIndex();
        l.EndInTrialSkin();
        l.h->RunSeconds(0.3);
        ASSERT_TRUE(l.Press(kClaim));
        // Gives the video's result time to come back. The popup must then still be open, with the
        // decline as the way on.
        l.h->Frames(20);
        EXPECT_TRUE(TrialSkinClaimPopup::instance->IsOpen());
        EXPECT_FALSE(ShopManager::instance->IsSkinUnlocked(trial));
        ASSERT_TRUE(l.Press(kNoThanks));
        ASSERT_TRUE(l.h->RunUntil([] { return Level::EndState()->IsShowing(); }, 1));
        EXPECT_FALSE(TrialSkinClaimPopup::instance->claimed);
    }
}

TEST(TrialSkinPopup, TheBotGoesThroughItToTheNextAttempt) {
    Level l({}, true);
    l.gm->isHoleSkinTrialActive = true;
    // Cuts the timer to 3 so that the level runs out soon; the bot does the rest without a tap
    // from the test.
    l.gm->time = 3;
    ASSERT_TRUE(l.h->RunUntil([] { return TrialSkinClaimPopup::instance && TrialSkinClaimPopup::instance->IsOpen(); }, 60));
    // Taken with the popup open and captured by value, so a rise above it means the bot got past
    // both the popup and the end screen.
    const int attempts = SaveManager::LoadInt(GameManager::KEY_ATTEMPTS, 0);
    ASSERT_TRUE(l.h->RunUntil([attempts] { return SaveManager::LoadInt(GameManager::KEY_ATTEMPTS, 0) > attempts; }, 30))
        << "the end screen leads on to the next attempt";
}

TEST(LevelBanners, TheBonusBannerPlaysOnABonusLevelAndHidesAtTheEnd) {
    Level l({}, false, 3);  // level index 3 is the first bonus level
    ASSERT_TRUE(l.gm->isBonusLevel);
    GameObject* panel = l.h->world().Find("Canvas/BonusLevelBanner");
    ASSERT_TRUE(panel) << "shown when the bonus level starts";
    auto* top = l.h->world().Find("Canvas/BonusLevelBanner/TopText")->GetComponent<RectTransform>();
    // Adds up to 0.9 seconds, a moment when the title has slid in and is standing still.
    l.h->RunSeconds(0.2 + 0.6 + 0.1);
    EXPECT_NEAR(top->anchoredPosition.x, 0, 1) << "the title holds in the middle";
    // With the 0.9 seconds before it, this runs past the banner's whole length. The panel is
    // switched off and not destroyed, so the pointer can still be asked for activeSelf.
    l.h->RunSeconds(LevelBanner::kDuration);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(l.h->world().Find("Canvas/BossLevelBanner"), nullptr);
}

TEST(LevelBanners, TheBonusBannerWaitsForTheRatingPromptToGo) {
    Level l({}, false, 3);
    l.h->RunSeconds(LevelBanner::kDuration + 0.2);  // the start-up's banner has played
    ASSERT_TRUE(RatingManager::instance);
    RatingManager::instance->ShowRatingPopup();
    l.h->Frames(2);
    ASSERT_TRUE(RatingManager::instance->IsShowing());
    l.gm->AnimateBonusLevelBanner();
    l.h->Frames(2);
    // The start-up's banner has hidden itself by now, so finding one here would mean that the call
    // above had shown it over the prompt.
    EXPECT_EQ(l.h->world().Find("Canvas/BonusLevelBanner"), nullptr) << "not over the prompt";
    ASSERT_TRUE(l.Press("Canvas/RatingPanel/Popup/NoThanksButton"));
    EXPECT_TRUE(l.h->RunUntil([&l] { return l.h->world().Find("Canvas/BonusLevelBanner") != nullptr; }, 1));
}

TEST(LevelBanners, TheBossBannerPlaysWhenTheBossLandsWhileItsSettingIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        service::LocalServiceConfig config;
        // Served through the boot scene, hence boot is true in the Level below; the variable has
        // to be in the config before the harness starts.
        config.remoteVariables["B_BOSS_BATTLE_ANIMATE_BANNER"] = on;
        Level l(config, false, 2, true, true);  // the boss claimed
        ASSERT_TRUE(l.gm->isBossLevel);
        bool shown = false;
        // Subscribed before play begins, so the event cannot come too early to be seen. The flag
        // and the banner object are checked apart, as the setting must govern both.
        l.gm->onBossLevelBanner.Subscribe([&shown] { shown = true; });
        l.h->Tap(0.5f, 0.3f);
        l.h->Frames(2);
        l.gm->time = 0;  // out of time short of the goal: the revive is declined
        ASSERT_TRUE(l.Press("Canvas/RevivePanel/Popup/NoThanksButton", 5));
        ASSERT_TRUE(l.h->RunUntil([] { return FinishSequence::instance->kind == FinaleKind::Boss; }, 30));
        l.h->RunSeconds(0.5);
        EXPECT_EQ(shown, on);
        GameObject* banner = l.h->world().Find("Canvas/BossLevelBanner");
        EXPECT_EQ(banner != nullptr, on);
    }
}

TEST(HomescreenGemOffer, AVideoPaysTheGemsWithTheirResourceEvent) {
    Level l;
    GameObject* button = l.h->world().Find("Canvas/StartPanel/HomescreenGemButton");
    EXPECT_EQ(button, nullptr) << "hidden at start-up";
    auto* offer = l.h->world().FindObjectOfType<HomescreenGemOffer>(true);
    ASSERT_TRUE(offer);
    const int64_t before = l.gm->diamondManager->GetTotalCurrencyOwned();
    // Called directly, since the hidden button cannot be tapped. The two seconds that follow let
    // the video finish, and the balance must then be exactly one higher.
    offer->HomescreenGemRVClicked();
    l.h->RunSeconds(2);
    EXPECT_EQ(l.gm->diamondManager->GetTotalCurrencyOwned(), before + 1);
    EXPECT_TRUE(l.h->JournalHas("\"Homescreen\""));
}

TEST(TrialSkinPlacement, ThePickupShowsWithASkinToTryAndLeavesWithTheFinish) {
    service::LocalServiceConfig config;
    config.remoteVariables["I_TREASURE_CHEST_KEY_FREQUENCY"] = 0;  // no chest: no key
    Level l(config, false, 2, true);
    ASSERT_GE(ShopManager::instance->FetchTrialSkinIndex(), 0);
    // Passing true counts inactive objects too, which shows that one pickup was placed; the next
    // check leaves it out, so a 1 there means that the pickup is showing.
    ASSERT_EQ(l.h->world().FindGameObjectsWithTag("SkinTrial", true).size(), 1u);
    EXPECT_EQ(l.h->world().FindGameObjectsWithTag("SkinTrial").size(), 1u) << "frequency 1: every level";
    EXPECT_TRUE(l.h->world().FindGameObjectsWithTag("Key").empty());
    l.h->Tap(0.5f, 0.3f);
    l.h->Frames(2);
    l.gm->time = 0;
    ASSERT_TRUE(l.Press("Canvas/RevivePanel/Popup/NoThanksButton", 5));
    ASSERT_TRUE(l.h->RunUntil([] { return FinishSequence::instance->kind != FinaleKind::None; }, 5));
    EXPECT_TRUE(l.h->world().FindGameObjectsWithTag("SkinTrial").empty()) << "hidden for the finale";
}

TEST(SkinPerks, APerkAppliedAgainReplacesTheLastInsteadOfAdding) {
    Level l;
    PlayerController* pc = l.gm->pc;
    // Clears both perks first, so the figures read below are free of any perk already applied.
    l.gm->UpdateTimerPerk(0);
    l.gm->UpdateSpeedPerk(0);
    const float time = l.gm->time, total = l.gm->_totalTime, speed = pc->speed;
    // Applying 5 twice must add 5, not 10; likewise 0.1 and then 0.2 must leave the speed 0.2
    // higher, not 0.3. No frame runs in between, so the timer stands still and exact comparison
    // holds.
    l.gm->UpdateTimerPerk(5);
    l.gm->UpdateTimerPerk(5);
    EXPECT_EQ(l.gm->time, time + 5);
    EXPECT_EQ(l.gm->_totalTime, total + 5);
    l.gm->UpdateSpeedPerk(0.1f);
    l.gm->UpdateSpeedPerk(0.2f);
    EXPECT_FLOAT_EQ(pc->speed, speed + 0.2f);
}

TEST(PowerupEntryPoints, TimerAndMagnetBeforeAndDuringPlay) {
    Level l;
    PlayerController* pc = l.gm->pc;
    // Before play, the purchase is only noted: canEnableMagnet and the super flag are set at once,
    // while isMagnetActive waits for the tap that starts the level.
    l.gm->ActivateMagnet(true);  // bought on the start screen: on at play start
    EXPECT_TRUE(l.gm->canEnableMagnet);
    EXPECT_FALSE(pc->isMagnetActive);
    EXPECT_TRUE(pc->isMagnetSuper);
    const float before = l.gm->time;
    l.gm->ActivateTimerInstant(false, 10);
    EXPECT_EQ(l.gm->time, before + 10);
    // Compared with the remaining time read earlier, which works because the two are equal until
    // play starts.
    EXPECT_EQ(l.gm->_totalTime, before + 10);
    l.h->Tap(0.5f, 0.3f);
    l.h->Frames(2);
    EXPECT_TRUE(pc->isMagnetActive);
    l.h->RunSeconds(3);
    // Read right before the call with no frame between them, so the running countdown cannot
    // disturb the exact +5.
    const float running = l.gm->time;
    l.gm->ActivateTimer(false, 5);
    EXPECT_EQ(l.gm->time, running + 5);
    EXPECT_EQ(l.gm->timerUpgradeText->text(), "+5s");
    l.gm->ActivateSpeed(false, 1.3f);
    EXPECT_FLOAT_EQ(pc->speedMultiplier, 1.3f);
}

}  // namespace
}  // namespace sh::game
