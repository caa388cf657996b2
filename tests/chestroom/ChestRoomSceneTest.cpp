// The chest room played in the game scene through the input path a finger takes: a key
// swallowed in a level flies into the row, three keys open the room, each chest tapped grants
// the next prize of the list as shuffled at opening, and the room closes after the third; two
// keys only shake the button, a switched-off chest shows nothing.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Joystick.h"
#include "game/chestroom/ChestKey.h"
#include "game/chestroom/ChestRewardHandler.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/chestroom/ChestRewardItem.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/hole/PlayerController.h"
#include "game/monetization/PowerupInventory.h"
#include "game/services/SaveManager.h"
#include "game/ui/UiArt.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kKeysKey = ChestRewardHandler::REWARD_CHEST_COLLECTED_KEY_SAVEKEY;
constexpr const char* kRotation = ChestRewardHandler::KEY_ROTATE_POWERUP_IN_CHEST;

std::string Chest(int i) { return std::string(kChestRoomPanelPath) + "/Popup/Chests/Chest_" + std::to_string(i); }

// Level index 2 (level 3) with its weapons far from the hole; `keyAt` puts the chest key
// on it, a little ahead of the hole's start.
class Room {
public:
    struct Setup {
        int keys = 0;
        int frequency = 1;
        bool powerUpPrize = false;
        int rotation = 0;
        bool keyInLevel = false;
    };
    explicit Room(Setup s) {
        content.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        content.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i) {
            std::string layout = LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}});
            if (s.keyInLevel) layout.insert(layout.size() - 1, ",\"pickups\":[{\"type\":\"key\",\"at\":[0,2]}]");
            content.Write("levelPatterns/Level_" + std::to_string(i) + ".json", layout);
        }
        // What an earlier launch left in the save.
        SaveManager::Open(data.Path());
        SaveManager::SaveInt(kKeysKey, s.keys);
        SaveManager::SaveInt("IsFirstLaunch", 0);  // the first ordinary launch shows no chest
        SaveManager::PreferencesStore().SetInt(kRotation, s.rotation);
        SaveManager::Close();
        HarnessOptions o;
        o.contentRoot = content.Path();
        o.dataDir = data.Path();
        o.testLevel = 2;
        o.boot = true;  // the whole-run test settings read the served switches
        o.service.remoteVariables["I_TREASURE_CHEST_KEY_FREQUENCY"] = s.frequency;
        if (s.powerUpPrize) o.service.remoteVariables["B_CHEST_BEST_PRIZE_IS_POWERUP"] = true;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
        h->AnswerBossLevelClaim(false);  // the level may ask first
        h->Frames(2);
        gm = GameManager::gm;
        chest = ChestRewardHandler::instance;
    }
    bool Shown(const std::string& path) {
        GameObject* o = h->world().Find(path);
        return o && o->activeInHierarchy();
    }
    int Keys() const { return SaveManager::LoadInt(kKeysKey, -99); }
    // Taps a chest once the room takes taps again (the blocker goes a second after a prize).
    bool OpenChest(int i) {
        if (!h->RunUntil([this] { return !chest->touchBlocker->activeSelf(); }, 3)) return false;
        return h->TapElement(Chest(i));
    }
    bool FlightsLanded() {
        return h->RunUntil([this] { return gm->coinManager->InFlight() == 0 && gm->diamondManager->InFlight() == 0; }, 5);
    }

    ScratchDir content, data;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
    ChestRewardHandler* chest = nullptr;
};

TEST(ChestRoom, ThreeKeysOpenTheRoomAndEachChestGrantsTheNextShuffledPrize) {
    // A corrupt count above the row reads as a full row: the keys earned are not lost.
    for (int saved : {3, 7}) {
        SCOPED_TRACE(saved);
        Room r({.keys = saved});
        ASSERT_TRUE(r.chest);
        ASSERT_TRUE(r.Shown(kChestRoomButtonPath));
        ASSERT_TRUE(r.h->TapElement(kChestRoomButtonPath));
        r.h->RunSeconds(0.2);  // the press bounce, then the click
        ASSERT_TRUE(r.chest->IsPanelOpen());
        EXPECT_FALSE(r.gm->started);  // a tap on the room's button never starts play
        EXPECT_TRUE(r.Shown(std::string(kChestRoomPanelPath) + "/Popup/CloseButton"));
        EXPECT_FALSE(r.Shown(std::string(kChestRoomPanelPath) + "/Popup/BestPrize"));

        const std::vector<RewardData> shuffled = r.chest->_rewardListToUse;
        const int64_t coins = r.gm->coinManager->GetTotalCurrencyOwned();
        const int64_t gems = r.gm->diamondManager->GetTotalCurrencyOwned();
        const int magnets = PowerupInventory::Owned(PowerupRewardType::Magnet);
        int64_t wantCoins = 0, wantGems = 0;
        int wantMagnets = 0;
        const int tapped[] = {4, 0, 8};
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(r.OpenChest(tapped[n]));
            r.h->RunSeconds(0.15);
            const RewardData& p = shuffled[static_cast<size_t>(n)];
            ChestRewardItem* item = r.chest->_chestRewardItems[static_cast<size_t>(tapped[n])];
            EXPECT_TRUE(item->Opened());
            EXPECT_EQ(item->rewardData.rewardType, p.rewardType);
            EXPECT_EQ(item->rewardData.rewardAmount, p.rewardAmount);
            EXPECT_EQ(r.Keys(), 2 - n);
            if (p.rewardType == RewardType::Coins) wantCoins += p.rewardAmount;
            if (p.rewardType == RewardType::Gems) wantGems += p.rewardAmount;
            if (p.rewardType == RewardType::MagnetPowerUp) wantMagnets += p.rewardAmount;
            // The visit must spend every key: no way out once a chest is open.
            EXPECT_FALSE(r.Shown(std::string(kChestRoomPanelPath) + "/Popup/CloseButton"));
            if (n == 0) {
                // A second tap on the same chest, or a tap while the prize is granted, opens nothing.
                ASSERT_TRUE(r.h->TapElement(Chest(1)));
                r.h->RunSeconds(0.15);
                EXPECT_FALSE(r.chest->_chestRewardItems[1]->Opened());
                EXPECT_EQ(r.Keys(), 2);
            }
        }
        EXPECT_TRUE(r.h->JournalHas("ChestRoom:ChestSelected_5"));
        EXPECT_TRUE(r.h->JournalHas("ChestRoom:ChestSelected_9"));
        ASSERT_TRUE(r.FlightsLanded());
        EXPECT_EQ(r.gm->coinManager->GetTotalCurrencyOwned(), coins + wantCoins);
        EXPECT_EQ(r.gm->diamondManager->GetTotalCurrencyOwned(), gems + wantGems);
        EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Magnet), magnets + wantMagnets);
        // The room closes itself after the third chest and the row starts again.
        ASSERT_TRUE(r.h->RunUntil([&r] { return !r.chest->IsPanelOpen(); }, 3));
        EXPECT_EQ(r.Keys(), 0);
        int lit = 0;
        for (ChestKey* k : r.chest->_chestKeysWhileCollectingKeys) lit += k->KeyShown();
        EXPECT_EQ(lit, 0);
    }
}

TEST(ChestRoom, MissingKeysOnlyShakeTheButton) {
    for (int saved : {2, -3}) {
        SCOPED_TRACE(saved);
        Room r({.keys = saved});
        ASSERT_TRUE(r.h->TapElement(kChestRoomButtonPath));
        r.h->RunSeconds(0.15);
        EXPECT_FALSE(r.chest->IsPanelOpen());
        EXPECT_FALSE(r.gm->started);
        // The rock is under way on the button.
        Transform* button = r.h->world().Find(kChestRoomButtonPath)->transform();
        EXPECT_NE(button->localEulerAngles().z, 0.0f);
        r.h->RunSeconds(1);
        EXPECT_NEAR(button->localEulerAngles().z, 0.0f, 1e-3);
        EXPECT_EQ(r.Keys(), saved < 0 ? 0 : saved);
    }
}

TEST(ChestRoom, TheMagnetPrizeTurnsToTheTimerAfterAMagnetWin) {
    Room r({.keys = 3, .powerUpPrize = true, .rotation = 1});
    ASSERT_TRUE(r.h->TapElement(kChestRoomButtonPath));
    r.h->RunSeconds(0.2);
    ASSERT_TRUE(r.chest->IsPanelOpen());
    EXPECT_TRUE(r.Shown(std::string(kChestRoomPanelPath) + "/Popup/BestPrize"));
    EXPECT_EQ(r.chest->bestPrizeIcon->sprite, UiArt::Get("timer"));
    // Whatever the shuffle drew, put the power-up first so this visit wins it.
    auto& list = r.chest->_rewardListToUse;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].rewardType == RewardType::MagnetPowerUp) std::swap(list[0], list[i]);
    ASSERT_EQ(list[0].rewardType, RewardType::MagnetPowerUp);
    const int amount = list[0].rewardAmount;
    const int timers = PowerupInventory::Owned(PowerupRewardType::Timer);
    const int magnets = PowerupInventory::Owned(PowerupRewardType::Magnet);
    ASSERT_TRUE(r.OpenChest(2));
    r.h->RunSeconds(0.15);
    EXPECT_EQ(r.chest->_chestRewardItems[2]->rewardData.rewardType, RewardType::TimerPowerUp);
    EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Timer), timers + amount);
    EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Magnet), magnets);
    EXPECT_EQ(SaveManager::PreferencesStore().GetInt(kRotation, -1), 0);  // the next room offers the magnet
}

TEST(ChestRoom, ASwallowedKeyFliesIntoTheRow) {
    struct Case {
        int keys;
        int after;
        bool completes;
    } cases[] = {{0, 1, false}, {2, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Room r({.keys = c.keys, .keyInLevel = true});
        GameObject* key = r.h->world().FindGameObjectsWithTag("Key", true).at(0);
        ASSERT_TRUE(key->activeInHierarchy());
        r.h->Tap(0.5f, 0.3f);  // play: the hole drives onto the key ahead of it
        r.h->Frames(1);
        ASSERT_TRUE(r.gm->started);
        EXPECT_FALSE(r.Shown(kChestRoomButtonPath));  // the row left with the start screen
        r.gm->joystick->SetScriptedAxes({0, 1});
        ASSERT_TRUE(r.h->RunUntil([&r, &c] { return r.Keys() == c.after; }, 6));
        r.gm->joystick->SetScriptedAxes({0, 0});
        EXPECT_EQ(SaveManager::LoadInt(GameManager::ChestKeyLevel, -1), 1);
        EXPECT_TRUE(r.h->JournalHas("ChestRoom:KeyIsCollected:Level_3:Attempt_1"));
        EXPECT_EQ(r.h->JournalHas("ChestRoom:ThreeKeysCompleted"), c.completes);
        // The row comes into view for the landing, lights the new key and slides away again.
        EXPECT_TRUE(r.Shown(kChestRoomButtonPath));
        ChestKey* slot = r.chest->_chestKeysWhileCollectingKeys[static_cast<size_t>(c.after - 1)];
        ASSERT_TRUE(r.h->RunUntil([slot] { return slot->KeyShown(); }, 2));
        ASSERT_TRUE(r.h->RunUntil([&r] { return !r.Shown(kChestRoomButtonPath); }, 4));
        EXPECT_FALSE(r.chest->canOpenPanel);
    }
}

TEST(ChestRoom, SwitchedOffItShowsNoButtonAndNoKey) {
    Room r({.keys = 3, .frequency = 0, .keyInLevel = true});
    EXPECT_FALSE(r.Shown(kChestRoomButtonPath));
    EXPECT_FALSE(r.h->world().FindGameObjectsWithTag("Key", true).at(0)->activeSelf());
}

}  // namespace
}  // namespace sh::game
