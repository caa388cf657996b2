// The start screen's set-up over three launches of one install: the first ordinary launch
// keeps the shops and the chest away and is saved as done, the second session still holds
// some back, the third shows what the player has reached.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/startscreen/StartScreenSetup.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

struct Seen {
    int session = 0;
    bool holeShop = false, weaponShop = false, chest = false, store = false;
    bool firstLaunchLeft = false;
};

TEST(StartScreenScene, EachLaunchShowsWhatThePlayerHasReached) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins"});
    for (int i = 0; i <= 4; ++i)
        dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                  LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
    const std::string data = dir.Path() + "/data";
    auto launch = [&](int unlockPlays) {
        EXPECT_TRUE(SaveManager::Open(data));
        SaveManager::SaveInt("UnlockPlays", unlockPlays);
        SaveManager::Close();
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.dataDir = data;
        o.testLevel = 2;
        o.boot = true;
        o.service.remoteVariables["B_FOOTER_MENU"] = true;
        o.service.remoteVariables["I_TREASURE_CHEST_KEY_FREQUENCY"] = 2;
        GameHarness h(o);
        EXPECT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
        h.AnswerBossLevelClaim(false);
        h.Frames(2);
        const nlohmann::json state = nlohmann::json::parse(StateDump::ToJson(), nullptr, false);
        Seen s;
        s.session = GameManager::gm->currentSession;
        s.holeShop = GameManager::gm->canShopShop;
        s.weaponShop = GameManager::gm->canShowWeaponShop;
        s.chest = state.value("chestRoom.button", false);
        s.store = state.value("startScreen.store", true);
        s.firstLaunchLeft = SaveManager::LoadInt(StartScreenSetup::KEY_IS_FIRST_LAUNCH, 1) == 1;
        return s;
    };
    const Seen first = launch(5);
    EXPECT_EQ(first.session, 1);
    EXPECT_FALSE(first.holeShop);
    EXPECT_FALSE(first.weaponShop);
    EXPECT_FALSE(first.chest);
    EXPECT_FALSE(first.firstLaunchLeft);

    const Seen second = launch(5);
    EXPECT_EQ(second.session, 2);
    EXPECT_FALSE(second.holeShop) << "the second session holds the hole skins back";
    EXPECT_TRUE(second.weaponShop) << "past the second level";
    EXPECT_FALSE(second.chest);

    const Seen third = launch(2);
    EXPECT_EQ(third.session, 3);
    EXPECT_FALSE(third.holeShop) << "two plays are not enough";
    EXPECT_TRUE(third.chest);
    EXPECT_FALSE(third.store) << "the footer bar holds the store";

    const Seen fourth = launch(3);
    EXPECT_TRUE(fourth.holeShop);
    EXPECT_TRUE(fourth.weaponShop);
}

// Without the footer bar, the start screen's own buttons follow the same rules: nothing to buy
// on the tutorial level, the store and the hole skins held back on the second session, all of
// them later; the VIP button never shows (the store's VIP card opens that screen).
TEST(StartScreenScene, TheStartScreensOwnButtonsFollowTheRules) {
    struct Case {
        const char* name;
        int savedSessions;  // -1: a fresh install, on the tutorial level
        bool upgrades, store, holeSkins, weaponSkins;
    };
    const Case cases[] = {
        {"tutorial level", -1, false, false, false, false},
        {"second session", 1, true, false, false, true},
        {"third session", 2, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string data = dir.Path() + "/data";
        if (c.savedSessions >= 0) {
            testing::WriteReturningPlayerSave(data);
            ASSERT_TRUE(SaveManager::Open(data));
            SaveManager::SaveInt(GameManager::KEY_GAME_SESSIONS, c.savedSessions);
            SaveManager::Close();
        }
        HarnessOptions o;
        o.dataDir = data;
        GameHarness h(o);
        ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
        h.AnswerBossLevelClaim(false);
        h.Frames(2);
        auto shown = [&h](const char* path) {
            GameObject* go = h.world().Find(path);
            return go && go->activeInHierarchy();
        };
        EXPECT_EQ(GameManager::gm->isLevel0, c.savedSessions < 0);
        EXPECT_EQ(shown("Canvas/UpgradePanel"), c.upgrades);
        EXPECT_EQ(shown("Canvas/StartPanel/StoreButton"), c.store);
        EXPECT_EQ(shown("Canvas/StartPanel/SkinShopButton"), c.holeSkins);
        EXPECT_EQ(shown("Canvas/StartPanel/WeaponShopButton"), c.weaponSkins);
        EXPECT_EQ(GameManager::gm->canShopShop, c.holeSkins);
        EXPECT_EQ(GameManager::gm->canShowWeaponShop, c.weaponSkins);
        EXPECT_FALSE(shown("Canvas/StartPanel/VipButton"));
        EXPECT_TRUE(h.world().Find("Canvas/StartPanel/NoAdsButton")) << "ad removal is not owned";
    }
}

}  // namespace
}  // namespace sh::game
