// The fortune wheel played in the game scene, pressed through the input path a finger takes:
// the daily spin paid into the wallet and the save, the video spin after it, a second grant
// while one waits, the level-complete spin, the guaranteed jackpot and the prizes that are
// not coins.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/time/UtcClock.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/fortunewheel/PickerWheel.h"
#include "game/fortunewheel/PickerWheelSounds.h"
#include "game/fortunewheel/WheelSaveData.h"
#include "game/monetization/PowerupInventory.h"
#include "game/powerups/PowerupsManager.h"
#include "game/services/SaveManager.h"
#include "game/startscreen/StartScreenSetup.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kOpen = "Canvas/StartPanel/FortuneWheelButton";
constexpr const char* kSpin = "Canvas/FortuneWheel/Panel/SpinButton";
constexpr const char* kVideo = "Canvas/FortuneWheel/Panel/RVSpinButton";
constexpr const char* kClose = "Canvas/FortuneWheel/Panel/CloseButton";

// Layouts whose prizes the tests can tell apart: 0 pays 120 coins whatever is drawn; 1 (ads
// players) gems or, only by the guarantee, ad removal; 2 (players without ads) gems; 3 a
// magnet, a super timer or, only by the guarantee, a hole skin.
constexpr const char* kLayouts = R"({"configurations": [
  {"pieces": [{"type": "Coins", "amount": 120, "chance": 1}, {"type": "Coins", "amount": 120, "chance": 1}]},
  {"pieces": [{"type": "Gems", "amount": 3, "chance": 1}, {"type": "Gems", "amount": 3, "chance": 1},
              {"type": "NoAds", "amount": 1, "chance": 0, "jackpot": true}]},
  {"pieces": [{"type": "Gems", "amount": 4, "chance": 1}, {"type": "Gems", "amount": 4, "chance": 1}]},
  {"pieces": [{"type": "MagnetPowerUp", "amount": 2, "chance": 1}, {"type": "SuperTimerPowerUp", "amount": 1, "chance": 0},
              {"type": "Skin", "amount": 0, "chance": 0, "jackpot": true}]}
]})";

// A player some launches in, past the onboarding: the start screen shows the wheel button
// whichever layout is served.
void SeedPlayer(const std::string& dataDir) {
    EXPECT_TRUE(SaveManager::Open(dataDir));
    SaveManager::SaveInt(GameManager::KEY_GAME_SESSIONS, 6);
    SaveManager::SaveInt(StartScreenSetup::KEY_IS_FIRST_LAUNCH, 0);
    SaveManager::SaveInt("Onboarding", 3);
    SaveManager::Close();
}

class Wheel {
public:
    explicit Wheel(service::RemoteValues remote = {}) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "audio"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, {{0, {5, 9}}}));
        dir.Write("fortunewheel/configurations.json", kLayouts);
        SeedPlayer(dir.Path() + "/data");
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.dataDir = dir.Path() + "/data";
        o.testLevel = 2;
        o.boot = true;  // the sound, and the remote settings, through the boot scene
        o.service.remoteVariables = std::move(remote);
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
        EXPECT_TRUE(h->AnswerBossLevelClaim(false));
        wheel = PickerWheel::instance;
    }
    bool Shown(const char* path) {
        GameObject* o = h->world().Find(path);
        return o && o->activeInHierarchy();
    }
    // Presses an element once it shows.
    bool Press(const char* path, double within = 3) {
        return h->RunUntil([this, path] { return Shown(path); }, within) && h->TapElement(path);
    }
    // A tap's action runs once the button's bounce is over.
    bool TapAndWait(const char* path, const std::function<bool()>& done) {
        return h->TapElement(path) && h->RunUntil(done, 2);
    }
    bool Open() {
        return wheel->IsOpen() || TapAndWait(kOpen, [this] { return wheel->IsOpen(); });
    }
    bool StartSpin() {
        // A prize just granted holds the screen for a moment.
        return h->RunUntil([this] { return Shown(kSpin) && !Shown("Canvas/FortuneWheel/Panel/TouchBlocker"); }, 3) &&
               TapAndWait(kSpin, [this] { return wheel->IsSpinning; });
    }
    // Opens the wheel, spins the waiting spin and waits for the prize to be paid.
    bool OpenAndSpin() {
        if (!Open() || !StartSpin()) return false;
        return h->RunUntil([this] { return !wheel->IsSpinning; }, 10) && h->RunUntil([this] {
            return InFlight() == 0;
        }, 5);
    }
    int64_t InFlight() const {
        return GameManager::gm->coinManager->InFlight() + GameManager::gm->diamondManager->InFlight();
    }
    int64_t Coins() const { return GameManager::gm->coinManager->GetTotalCurrencyOwned(); }
    int64_t Gems() const { return GameManager::gm->diamondManager->GetTotalCurrencyOwned(); }

    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    PickerWheel* wheel = nullptr;
};

TEST(FortuneWheel, TheDailySpinPaysItsCoinsIntoTheWalletAndTheSave) {
    Wheel w;
    ASSERT_NE(w.wheel, nullptr);
    EXPECT_FALSE(w.Shown("Canvas/FortuneWheel/Panel"));
    // A fresh install has its daily spin waiting: the button wears its badge.
    ASSERT_TRUE(w.h->RunUntil([&w] { return w.Shown("Canvas/StartPanel/FortuneWheelButton/Alert"); }, 2));
    ASSERT_TRUE(w.Open());
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:Opened:Level_3:Attempt_1"));
    const int64_t before = w.Coins();
    Haptics::ClearPlayed();
    ASSERT_TRUE(w.StartSpin());
    EXPECT_FALSE(SaveManager::LoadBool(wheel::KEY_HAS_SPIN, true));
    EXPECT_EQ(SaveManager::LoadInt(wheel::KEY_SPINS_COUNT, 0), 1);
    EXPECT_FALSE(w.Shown(kSpin));
    EXPECT_FALSE(w.Shown(kClose));  // nothing leaves while the disc turns
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:FreeSpin:Level_3:Attempt_1"));

    ASSERT_TRUE(w.h->RunUntil([&w] { return !w.wheel->IsSpinning; }, 10));
    // The disc stopped with the drawn slot under the pointer.
    const float z = w.wheel->wheelCircle->localEulerAngles().z;
    EXPECT_EQ(wheel::PieceUnderPointer(z, 2), w.wheel->drawnPiece);
    // The pointer ticked once per slot passed (two a turn, at least seven turns).
    int ticks = 0;
    for (const HapticRecord& r : Haptics::Played()) ticks += r.kind == HapticKind::LightImpact;
    EXPECT_GE(ticks, 14);
    EXPECT_GE(w.wheel->sounds->ticksPlayed, 14);
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:Prize_Coins:Amount_120:Level_3:Attempt_1"));

    ASSERT_TRUE(w.h->RunUntil([&w] { return w.InFlight() == 0; }, 5));
    EXPECT_EQ(w.Coins(), before + 120);
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), std::to_string(before + 120));
    EXPECT_NEAR(static_cast<double>(UtcClock::NowMs() - SaveManager::LoadDate(wheel::kDailySpinTimeKey)), 0, 3000);

    // No spin waits now: the spin button stays away, a video offers the next.
    EXPECT_TRUE(w.h->RunUntil([&w] { return w.Shown(kVideo); }, 3));
    EXPECT_FALSE(w.Shown(kSpin));
    EXPECT_FALSE(w.h->TapElement(kSpin));
    EXPECT_FALSE(w.Shown("Canvas/StartPanel/FortuneWheelButton/Alert"));
    ASSERT_TRUE(w.TapAndWait(kClose, [&w] { return !w.wheel->IsOpen(); }));
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:Closed:Level_3:Attempt_1"));
}

TEST(FortuneWheel, AVideoSpinAfterTheDailyOneAndOnlyOneSpinWaitsAtATime) {
    Wheel w({{"B_FORTUNE_WHEEL_GRANT_SPIN_ON_LEVEL_COMPLETE", true}});
    ASSERT_TRUE(w.OpenAndSpin());
    const int64_t daily = SaveManager::LoadDate(wheel::kDailySpinTimeKey);
    const int64_t coins = w.Coins();

    ASSERT_TRUE(w.Press(kVideo));
    ASSERT_TRUE(w.h->RunUntil([&w] { return w.wheel->HasSpin(); }, 5));
    EXPECT_TRUE(w.h->JournalHas("\"placement\":\"FortuneWheel\""));
    EXPECT_EQ(wheel::LoadSpinSource(), SpinSources::RV);
    // A completed level's spin while the video's waits is dropped; the source stays.
    {
        LogCapture log;
        FinishSequence::instance->onLevelCompleted.Emit();
        EXPECT_TRUE(log.Contains("a spin is already waiting"));
    }
    EXPECT_EQ(wheel::LoadSpinSource(), SpinSources::RV);
    ASSERT_TRUE(w.OpenAndSpin());
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:RVSpin:Level_3:Attempt_1"));
    EXPECT_EQ(w.Coins(), coins + 120);
    EXPECT_EQ(SaveManager::LoadDate(wheel::kDailySpinTimeKey), daily);  // a video spin leaves the day alone
    EXPECT_EQ(SaveManager::LoadInt(wheel::KEY_SPINS_COUNT, 0), 2);

    // The level-complete spin, now that none waits.
    FinishSequence::instance->onLevelCompleted.Emit();
    EXPECT_TRUE(w.wheel->HasSpin());
    EXPECT_EQ(wheel::LoadSpinSource(), SpinSources::LevelComplete);
    ASSERT_TRUE(w.OpenAndSpin());
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_0:LevelCompleteSpin:Level_3:Attempt_1"));
    EXPECT_EQ(SaveManager::LoadDate(wheel::kDailySpinTimeKey), daily);

    // A day after the daily spin it is back.
    EXPECT_FALSE(w.wheel->HasSpin());
    UtcClock::Advance(24 * 3600.0);
    ASSERT_TRUE(w.h->RunUntil([&w] { return w.wheel->HasSpin() && w.Shown(kSpin); }, 2));
    EXPECT_EQ(wheel::LoadSpinSource(), SpinSources::Daily);
}

TEST(FortuneWheel, TheLevelCompleteSpinNeedsItsSetting) {
    Wheel w;
    ASSERT_TRUE(w.OpenAndSpin());  // the daily spin out of the way
    FinishSequence::instance->onLevelCompleted.Emit();
    w.h->Frames(2);
    EXPECT_FALSE(w.wheel->HasSpin());
}

TEST(FortuneWheel, TheGuaranteedJackpotWinsAdRemovalAndTheWheelChangesLayout) {
    Wheel w({{"I_FORTUNE_WHEEL_ITERATION", 1}, {"I_FORTUNE_WHEEL_GUARANTEE_JACKPOT_ON_ATTEMPT", 1}});
    EXPECT_EQ(w.wheel->configurationIndex, 1);
    const int64_t gems = w.Gems();
    ASSERT_TRUE(w.OpenAndSpin());
    EXPECT_EQ(w.wheel->drawnPiece, 2);  // the jackpot, which has no chance of its own
    EXPECT_TRUE(w.h->JournalHas("FortuneWheel_1:Prize_NoAds:Amount_1"));
    EXPECT_EQ(SaveManager::LoadInt("noads", 0), 1);
    EXPECT_EQ(w.wheel->configurationIndex, 2);  // the ad-free players' layout
    EXPECT_EQ(w.Gems(), gems);

    // The next spins follow the draw again: layout 2 pays gems.
    ASSERT_TRUE(w.Press(kVideo));
    ASSERT_TRUE(w.h->RunUntil([&w] { return w.wheel->HasSpin(); }, 5));
    ASSERT_TRUE(w.OpenAndSpin());
    EXPECT_EQ(w.Gems(), gems + 4);
}

TEST(FortuneWheel, PowerUpChargesArePaidAndASkinSlotGrantsNothing) {
    Wheel w({{"I_FORTUNE_WHEEL_ITERATION", 3}, {"I_FORTUNE_WHEEL_GUARANTEE_JACKPOT_ON_ATTEMPT", 2}});
    ASSERT_EQ(w.wheel->configurationIndex, 3);
    ASSERT_TRUE(PowerupsManager::instance && PowerupsManager::instance->magnetPowerup);
    ASSERT_TRUE(w.OpenAndSpin());
    // Two magnets won: one is used at once, for the coming level, the other is kept.
    EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Magnet), 1);
    EXPECT_EQ(PowerupInventory::OwnedSuper(PowerupRewardType::Magnet), 0);
    EXPECT_TRUE(PowerupsManager::instance->IsMagnetActive());

    ASSERT_TRUE(w.Press(kVideo));
    ASSERT_TRUE(w.h->RunUntil([&w] { return w.wheel->HasSpin(); }, 5));
    const int64_t coins = w.Coins(), gems = w.Gems();
    LogCapture log;
    ASSERT_TRUE(w.OpenAndSpin());
    EXPECT_EQ(w.wheel->drawnPiece, 2);
    EXPECT_TRUE(log.Contains("Skin is not a prize the wheel can grant"));
    EXPECT_EQ(w.Coins(), coins);
    EXPECT_EQ(w.Gems(), gems);
    EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Magnet), 1);
}

TEST(FortuneWheel, ASavedSpinOfAnUnknownSourceIsKept) {
    ScratchDir data;
    SeedPlayer(data.Path());
    {
        // An earlier launch left a spin waiting with a source this build does not know.
        HarnessOptions o;
        o.dataDir = data.Path();
        o.testLevel = 2;
        GameHarness first(o);
        first.Frames(2);
        SaveManager::SaveBool(wheel::KEY_HAS_SPIN, true);
        SaveManager::SaveInt(wheel::SPIN_SOURCE_KEY, 17);
        SaveManager::SaveDate(wheel::kDailySpinTimeKey, UtcClock::NowMs());
    }
    HarnessOptions o;
    o.dataDir = data.Path();
    o.testLevel = 2;
    o.boot = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return PickerWheel::instance && GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
    h.AnswerBossLevelClaim(false);
    PickerWheel* wheel = PickerWheel::instance;
    EXPECT_TRUE(wheel->HasSpin());
    h.Frames(2);
    const int64_t daily = SaveManager::LoadDate(wheel::kDailySpinTimeKey);
    ASSERT_TRUE(h.TapElement(kOpen));
    ASSERT_TRUE(h.RunUntil([&h] {
        GameObject* b = h.world().Find(kSpin);
        return b && b->activeInHierarchy();
    }, 2));
    ASSERT_TRUE(h.TapElement(kSpin));
    ASSERT_TRUE(h.RunUntil([wheel] { return wheel->IsSpinning; }, 2));
    EXPECT_TRUE(h.JournalHas(":RVSpin:"));
    ASSERT_TRUE(h.RunUntil([wheel] { return !wheel->IsSpinning; }, 10));
    EXPECT_EQ(SaveManager::LoadDate(wheel::kDailySpinTimeKey), daily);
}

}  // namespace
}  // namespace sh::game
