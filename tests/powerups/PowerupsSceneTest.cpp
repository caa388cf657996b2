// The power-ups played in the game scene, pressed through the input path a finger takes:
// charges spent (super ones first), the upgrade of an active power-up, a video that does not
// pay, the status restored at the next level start, the panel out of the open settings' way,
// the speed trail after a revive, the combo offer and the streak of failed attempts, and
// charges won elsewhere flying in.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UpgradeSource.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/monetization/PowerupInventory.h"
#include "game/powerups/PowerUpButtonFeedback.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupsManager.h"
#include "game/revive/ReviveOffer.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kMagnet = "Canvas/PowerupPanel/MagnetButton";
constexpr const char* kTimer = "Canvas/PowerupPanel/TimerButton";
constexpr const char* kSpeed = "Canvas/PowerupPanel/SpeedButton";
constexpr const char* kComboPanel = "Canvas/PowerupComboPanel";
constexpr const char* kComboClaim = "Canvas/PowerupComboPanel/Popup/ClaimButton";
constexpr const char* kComboClose = "Canvas/PowerupComboPanel/Popup/CloseButton";

// A level whose weapons lie far from the hole, played by a player past the onboarding at
// the session the power-ups show from.
class Level {
public:
    explicit Level(service::LocalServiceConfig service = {}, int testLevel = 2, bool autoplay = false) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = testLevel;
        o.service = std::move(service);
        o.autoplay = autoplay;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        // The boss-level claim is asked once per level (the bot answers it itself).
        if (!autoplay) {
            EXPECT_TRUE(h->AnswerBossLevelClaim(false));
        }
        SaveManager::SaveInt(GameManager::KEY_GAME_SESSIONS, 5);
        SaveManager::SaveInt("Onboarding", 3);
        SaveManager::SaveInt("OnboardingPowerup", 1);  // the introduction was answered
        Reload();
    }
    // The next attempt at the level: the scene loads again (as after a restart or a relaunch).
    void Reload() {
        // The old controller's handle empties when it goes (a new one may reuse its address).
        Handle<GameManager> old = GameManager::gm->handle<GameManager>();
        GameManager::gm->RestartGameForCustomLevel();
        EXPECT_TRUE(h->RunUntil([old] {
            return !old.Get() && GameManager::gm && GameManager::gm->StartUpDone();
        }, 5));
        gm = GameManager::gm;
        pm = PowerupsManager::instance;
        h->Frames(2);
    }
    void Give(const char* id, int owned, int super) {
        SaveManager::SaveInt(Powerup::OwnedKey(id), owned);
        SaveManager::SaveInt(Powerup::SuperKey(id), super);
        if (pm) pm->RefreshButtons();
    }
    powerups::Charges Owned(Powerup* p) const { return p->Charges(); }
    bool Press(const char* path) {
        const bool ok = h->RunUntil([this, path] {
            GameObject* o = h->world().Find(path);
            return o && o->activeInHierarchy();
        }, 4) && h->TapElement(path);
        h->RunSeconds(0.3);  // the press bounce, then the action
        return ok;
    }
    GameObject* Find(const char* path) { return h->world().Find(path); }
    bool Shown(const char* path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
    PowerupsManager* pm = nullptr;
};

TEST(Powerups, PanelShowsFromTheIntroductionSessionAndLeavesWhenPlayEnds) {
    Level l;
    ASSERT_TRUE(l.pm);
    EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_GAME_SESSIONS, 0), 6);
    EXPECT_TRUE(l.pm->PanelShown());
    // Pressing a power-up on the start screen does not start play.
    l.Give("Speed", 1, 0);
    ASSERT_TRUE(l.Press(kSpeed));
    EXPECT_FALSE(l.gm->started);
    EXPECT_TRUE(l.pm->speedPowerupVFX->activeSelf());
    l.h->Tap(0.5f, 0.3f);
    EXPECT_TRUE(l.gm->started);
    EXPECT_TRUE(l.gm->_arePowerupsActive);
    l.gm->time = 0;
    ASSERT_TRUE(l.h->RunUntil([&] { return l.gm->gameOver; }, 3));
    EXPECT_FALSE(l.pm->PanelShown());
    EXPECT_FALSE(l.pm->speedPowerupVFX->activeSelf());
}

// The settings panel opens over the start screen under the power-up panel's place: the
// buttons fade out of its way and a press there is the settings panel's, until it closes.
TEST(Powerups, PanelStandsAsideWhileTheSettingsAreOpen) {
    Level l;
    l.Give("Magnet", 1, 0);
    auto* group = l.pm->powerupPanel->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    constexpr const char* kGear = "Canvas/StartPanel/SettingsButton";
    ASSERT_TRUE(l.Press(kGear));
    l.h->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    ASSERT_TRUE(l.h->TapElement(kMagnet));
    l.h->RunSeconds(0.3);
    EXPECT_FALSE(l.pm->IsMagnetActive());
    EXPECT_EQ(l.Owned(l.pm->magnetPowerup), (powerups::Charges{1, 0}));
    ASSERT_TRUE(l.Press(kGear));
    l.h->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    ASSERT_TRUE(l.Press(kMagnet));
    EXPECT_TRUE(l.pm->IsMagnetActive());
    EXPECT_FALSE(l.gm->started);
}

// Out of time short of the goal the trail goes with the panel; a revive plays on at the same
// speed, so the trail comes back with it (and stays off when speed was never on).
TEST(Powerups, SpeedTrailComesBackWithARevive) {
    for (bool speed : {true, false}) {
        SCOPED_TRACE(speed);
        Level l;
        if (speed) l.Give("Speed", 1, 0);
        l.h->Tap(0.5f, 0.3f);  // play
        if (speed) {
            ASSERT_TRUE(l.Press(kSpeed));
        }
        EXPECT_EQ(l.pm->speedPowerupVFX->activeSelf(), speed);
        l.gm->time = 0;
        ASSERT_TRUE(l.h->RunUntil([] { return ReviveOffer::instance && ReviveOffer::instance->isReviveActive; }, 5));
        EXPECT_FALSE(l.pm->speedPowerupVFX->activeSelf());
        ASSERT_TRUE(l.Press("Canvas/RevivePanel/Popup/ReviveButton"));  // a video, paid at once
        ASSERT_TRUE(l.h->RunUntil([&] { return !l.gm->gameOver; }, 2));
        EXPECT_EQ(l.pm->speedPowerupVFX->activeSelf(), speed);
        EXPECT_FLOAT_EQ(l.gm->pc->speedMultiplier, speed ? 1.3f : 1.0f);
    }
}

TEST(Powerups, EachPowerupSpendsACharge_SuperFirst_AndActsOnTheLevel) {
    Level l;
    l.Give("Magnet", 1, 1);  // one charge, and it is super
    l.Give("Timer", 2, 0);
    l.Give("Speed", 3, 1);
    const float time = l.gm->time;
    l.h->Tap(0.5f, 0.3f);  // play
    ASSERT_TRUE(l.Press(kMagnet));
    ASSERT_TRUE(l.Press(kTimer));
    ASSERT_TRUE(l.Press(kSpeed));
    EXPECT_EQ(l.Owned(l.pm->magnetPowerup), (powerups::Charges{0, 0}));
    EXPECT_EQ(l.Owned(l.pm->timerPowerup), (powerups::Charges{1, 0}));
    EXPECT_EQ(l.Owned(l.pm->speedPowerup), (powerups::Charges{2, 0}));
    EXPECT_TRUE(l.gm->pc->isMagnetActive);
    EXPECT_TRUE(l.gm->pc->isMagnetSuper);
    EXPECT_NEAR(l.gm->_totalTime, time + 5, 1e-4);
    EXPECT_FLOAT_EQ(l.gm->pc->speedMultiplier, 2.0f);  // the super speed
    EXPECT_TRUE(l.pm->Status().isMagnetSuper());
    EXPECT_FALSE(l.pm->Status().isTimerSuper());
    EXPECT_TRUE(l.pm->Status().isSpeedSuper());
    for (const char* e : {"Booster:Magnet_Level:3_Attempt:1", "Booster:Timer_Level:3_Attempt:1",
                          "Booster:Speed_Level:3_Attempt:1"})
        EXPECT_TRUE(l.h->JournalHas(e)) << e;
    // An active power-up takes no more charges.
    ASSERT_TRUE(l.Press(kTimer));
    EXPECT_EQ(l.Owned(l.pm->timerPowerup), (powerups::Charges{1, 0}));
    EXPECT_NEAR(l.gm->_totalTime, time + 5, 1e-4);
}

TEST(Powerups, UpgradingAnActiveRegularPowerupShowsSuperButKeepsTheEffect) {
    Level l;
    l.Give("Magnet", 1, 0);
    l.h->Tap(0.5f, 0.3f);
    ASSERT_TRUE(l.Press(kMagnet));
    ASSERT_TRUE(l.gm->pc->isMagnetActive);
    ASSERT_FALSE(l.gm->pc->isMagnetSuper);
    l.pm->magnetPowerup->AddOwnedAmountSuper(1);
    EXPECT_EQ(l.Owned(l.pm->magnetPowerup), (powerups::Charges{1, 1}));
    ASSERT_TRUE(l.Press(kMagnet));
    // The super charge was spent and, the magnet being on already, given back.
    EXPECT_EQ(l.Owned(l.pm->magnetPowerup), (powerups::Charges{1, 1}));
    EXPECT_TRUE(l.pm->magnetPowerup->isActivePowerUpSuper);
    EXPECT_TRUE(l.Shown("Canvas/PowerupPanel/MagnetButton/Super"));
    EXPECT_FALSE(l.gm->pc->isMagnetSuper);
    EXPECT_FALSE(l.pm->Status().isMagnetSuper());
}

TEST(Powerups, WithNoChargeAVideoPaysAndAVideoThatDoesNotPayLeavesItOff) {
    for (bool pays : {true, false}) {
        SCOPED_TRACE(pays);
        service::LocalServiceConfig config;
        if (!pays) config.ad(AdKind::Rewarded).outcome = service::AdOutcome::Skipped;
        Level l(config);
        EXPECT_TRUE(l.Shown("Canvas/PowerupPanel/TimerButton/RVIcon"));
        EXPECT_FALSE(l.Shown("Canvas/PowerupPanel/TimerButton/Count"));
        const float total = l.gm->_totalTime;
        ASSERT_TRUE(l.Press(kTimer));
        l.h->RunSeconds(1);
        EXPECT_TRUE(l.h->JournalHas("PowerUp_Timer"));
        EXPECT_EQ(l.pm->IsTimerActive(), pays);
        EXPECT_EQ(l.pm->timerPowerup->isUpgradeUsed, pays);
        EXPECT_NEAR(l.gm->_totalTime, total + (pays ? 5 : 0), 1e-4);
        EXPECT_EQ(l.Owned(l.pm->timerPowerup), (powerups::Charges{0, 0}));
        EXPECT_EQ(l.Shown("Canvas/PowerupPanel/TimerButton/ActiveOverlay"), pays);
    }
}

TEST(Powerups, ActiveAtQuitComeBackFreeAtTheNextStartAndGoWhenTheLevelEnds) {
    Level l;
    l.Give("Timer", 1, 1);
    l.Give("Magnet", 1, 0);
    ASSERT_TRUE(l.Press(kTimer));   // on the start screen: +10 s
    ASSERT_TRUE(l.Press(kMagnet));  // waits for play
    EXPECT_TRUE(l.gm->canEnableMagnet);
    const float base = l.gm->timerUpgrade ? l.gm->timerUpgrade->CurrentValue() : 30;
    EXPECT_NEAR(l.gm->_totalTime, base + 10, 1e-4);

    l.Reload();  // closed and opened again on the same level
    EXPECT_TRUE(l.pm->IsTimerActive());
    EXPECT_TRUE(l.pm->Status().isTimerSuper());
    EXPECT_TRUE(l.pm->IsMagnetActive());
    EXPECT_NEAR(l.gm->_totalTime, base + 10, 1e-4);
    EXPECT_TRUE(l.gm->canEnableMagnet);
    EXPECT_EQ(l.Owned(l.pm->timerPowerup), (powerups::Charges{0, 0}));
    EXPECT_EQ(l.Owned(l.pm->magnetPowerup), (powerups::Charges{0, 0}));
    EXPECT_TRUE(l.pm->timerPowerup->isUpgradeUsed);
    EXPECT_TRUE(l.Shown("Canvas/PowerupPanel/TimerButton/Super"));
    EXPECT_EQ(l.pm->timerPowerupText->text(), "+10s");
    l.h->Tap(0.5f, 0.3f);
    EXPECT_TRUE(l.gm->pc->isMagnetActive);

    // Out of time short of the goal, no revive: the level fails and nothing stays on.
    l.gm->time = 0;
    ASSERT_TRUE(l.h->RunUntil([] { return !SaveManager::KeyExists(PowerupStatus::KEY); }, 30));
    l.Reload();
    EXPECT_FALSE(l.pm->IsTimerActive());
    EXPECT_FALSE(l.pm->IsMagnetActive());
    EXPECT_NEAR(l.gm->_totalTime, base, 1e-4);
}

TEST(Powerups, UnreadableSavedStatusRestoresNothing) {
    Level l;
    SaveManager::SaveString(PowerupStatus::KEY, "{\"isTimerActive\":tru");
    LogCapture log;
    l.Reload();
    EXPECT_FALSE(l.pm->IsTimerActive());
    EXPECT_TRUE(log.Contains("is not a status record"));
    EXPECT_FALSE(SaveManager::KeyExists(PowerupStatus::KEY));
}

TEST(Powerups, ComboOfferShowsOncePerStreakAndGivesAllThreeForAVideo) {
    Level l;
    EXPECT_FALSE(l.Shown(kComboPanel));
    SaveManager::SaveInt(PowerupsManager::KEY_COMBO_ATTEMPTS, 4);
    l.Reload();
    EXPECT_FALSE(l.Shown(kComboPanel));  // 4 of 5
    SaveManager::SaveInt(PowerupsManager::KEY_COMBO_ATTEMPTS, 5);
    l.Reload();
    ASSERT_TRUE(l.Shown(kComboPanel));
    EXPECT_TRUE(l.h->JournalHas("LevelSkipCombo"));
    EXPECT_EQ(l.pm->Attempts(), 6);
    EXPECT_FALSE(l.Shown(kComboClose));  // the close button comes after a moment
    l.h->RunSeconds(2.2);
    EXPECT_TRUE(l.Shown(kComboClose));
    ASSERT_TRUE(l.Press(kComboClaim));
    l.h->RunSeconds(1);
    EXPECT_FALSE(l.Shown(kComboPanel));
    EXPECT_TRUE(l.pm->IsMagnetActive());
    EXPECT_TRUE(l.pm->IsTimerActive());
    EXPECT_TRUE(l.pm->IsSpeedActive());
    EXPECT_EQ(l.Owned(l.pm->speedPowerup), (powerups::Charges{0, 0}));
    // Past the count: not again in this streak.
    SaveManager::DeleteKey(PowerupStatus::KEY);
    l.Reload();
    EXPECT_FALSE(l.Shown(kComboPanel));
}

TEST(Powerups, ComboCountIsThreeOnTheSecondLevelAndCloseKeepsEverythingOff) {
    Level l({}, 1);
    SaveManager::SaveInt(PowerupsManager::KEY_COMBO_ATTEMPTS, 3);
    l.Reload();
    ASSERT_TRUE(l.Shown(kComboPanel));
    l.h->RunSeconds(2.2);
    ASSERT_TRUE(l.Press(kComboClose));
    l.h->RunSeconds(0.5);
    EXPECT_FALSE(l.Shown(kComboPanel));
    EXPECT_FALSE(l.pm->IsMagnetActive());
    EXPECT_FALSE(l.pm->IsTimerActive());
}

TEST(Powerups, FailedAttemptsCountTheStreakAndAWinEndsIt) {
    Level l;
    l.h->Tap(0.5f, 0.3f);
    l.gm->time = 0;  // short of the goal: the revive offer, left to run out, then the finale
    ASSERT_TRUE(l.h->RunUntil([&] { return l.pm->Attempts() == 1; }, 30));
    l.Reload();
    l.h->Tap(0.5f, 0.3f);
    l.gm->pc->totalPower = static_cast<float>(l.gm->powerRequiredForThisLevel);
    l.gm->time = 0;
    ASSERT_TRUE(l.h->RunUntil([&] { return l.pm->Attempts() == 0; }, 30));
}

TEST(Powerups, WonChargesFlyToTheButton) {
    Level l;
    Powerup* magnet = l.pm->magnetPowerup;
    magnet->AddOwnedAmount(3);
    EXPECT_EQ(l.Owned(magnet), (powerups::Charges{3, 0}));
    EXPECT_EQ(l.Find("Canvas/PowerupPanel/MagnetButton/Count/Text")->GetComponent<Text>()->text(), "x3");
    magnet->PowerUpWonVisual(Vec2{0, 0}, 3);
    EXPECT_EQ(magnet->feedback->IconsInFlight(), 3);
    EXPECT_TRUE(l.Shown("Canvas/PowerupFlights/MagnetButtonArrival"));
    ASSERT_TRUE(l.h->RunUntil([&] { return magnet->feedback->IconsInFlight() == 0; }, 3));
    l.h->RunSeconds(0.5);
    EXPECT_FALSE(l.Shown("Canvas/PowerupFlights/MagnetButtonArrival"));
}

TEST(Powerups, StorePacksRedrawTheButtonsAndADamagedCountDoesNotWrap) {
    Level l;
    PowerupInventory::Add(PowerupRewardType::Speed, 3);
    l.h->Frames(1);
    EXPECT_TRUE(l.Shown("Canvas/PowerupPanel/SpeedButton/Count"));
    EXPECT_EQ(l.Find("Canvas/PowerupPanel/SpeedButton/Count/Text")->GetComponent<Text>()->text(), "x3");
    SaveManager::SaveInt(Powerup::OwnedKey("Timer"), std::numeric_limits<int32_t>::max() - 1);
    PowerupInventory::Add(PowerupRewardType::Timer, 5);
    EXPECT_EQ(SaveManager::LoadInt(Powerup::OwnedKey("Timer"), 0), kMaxSavedCount);
    l.pm->timerPowerup->AddOwnedAmountSuper(5);
    EXPECT_EQ(l.Owned(l.pm->timerPowerup), (powerups::Charges{kMaxSavedCount, 5}));
}

TEST(Powerups, TheBotAnswersTheComboOfferAndPlaysOn) {
    Level l({}, 2, true);
    SaveManager::SaveInt(PowerupsManager::KEY_COMBO_ATTEMPTS, 5);
    l.Give("Magnet", 1, 0);
    l.Reload();
    ASSERT_TRUE(l.Shown(kComboPanel));
    ASSERT_TRUE(l.h->RunUntil([&] { return l.gm->started; }, 10));
    EXPECT_FALSE(l.Shown(kComboPanel));
    EXPECT_FALSE(l.pm->IsComboOpen());  // claimed or closed by its buttons
}

}  // namespace
}  // namespace sh::game
