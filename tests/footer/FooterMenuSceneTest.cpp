// The footer bar played in the game scene, pressed through the input path a finger takes: it
// shows on the start screen in place of the store and shop buttons, switches between the
// store, the shops and home, refuses a padlocked menu, leaves when play starts, stays away on
// the tutorial level and with the setting off, and reports its times when the game loses focus.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/footer/ButtonFooterMenu.h"
#include "game/footer/FooterMenuManager.h"
#include "game/services/SaveManager.h"
#include "game/skins/ShopManager.h"
#include "game/weaponskins/WeaponsShop.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

std::string Button(const char* name) {
    std::string path = "Canvas/FooterMenu/";
    path += name;
    return path;
}

int Count(GameHarness& h, const std::string& fragment) {
    int n = 0;
    for (const std::string& line : h.Journal()) n += line.find(fragment) != std::string::npos;
    return n;
}

class Game {
public:
    // A returning player past the first ordinary launch, with three plays (so both shops are
    // open), unless `firstLaunch`.
    explicit Game(bool footerOn, bool tutorial = false, bool firstLaunch = false) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins"});
        data = dir.Path() + "/data";
        EXPECT_TRUE(SaveManager::Open(data));
        if (!firstLaunch) SaveManager::SaveInt("IsFirstLaunch", 0);
        SaveManager::SaveInt("UnlockPlays", 3);
        SaveManager::Close();
        for (int i = 0; i <= 4; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.dataDir = data;
        o.boot = true;  // the whole-run test settings read the served switch
        if (!tutorial) o.testLevel = 2;
        if (footerOn) o.service.remoteVariables["B_FOOTER_MENU"] = true;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 20));
        h->AnswerBossLevelClaim(false);
        h->RunSeconds(0.6);  // the selected button's caption pops in
        menu = FooterMenuManager::instance;
    }
    bool Press(const char* name) {
        const bool tapped = h->TapElement(Button(name));
        h->RunSeconds(0.6);
        return tapped;
    }
    ScratchDir dir;
    std::string data;
    std::unique_ptr<GameHarness> h;
    FooterMenuManager* menu = nullptr;
};

bool StoreOpen(Game& g) {
    return g.menu->iapShopPanel && g.menu->iapShopPanel->activeInHierarchy();
}

TEST(FooterMenuScene, TheBarSwitchesBetweenTheStoreTheShopsAndHome) {
    Game g(true);
    ASSERT_TRUE(g.menu);
    EXPECT_TRUE(g.menu->FooterMenuIsOn());
    EXPECT_TRUE(g.menu->inMenu);
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Home);
    EXPECT_TRUE(g.menu->buttonsFooterMenu[2]->IsSelected());
    EXPECT_TRUE(g.h->Shown(Button("HomeButton/Name")));
    EXPECT_FALSE(g.h->Shown(Button("ShopButton/Name")));
    for (const char* replaced : {"StoreButton", "SkinShopButton", "WeaponShopButton"})
        EXPECT_FALSE(g.h->Shown(std::string("Canvas/StartPanel/") + replaced)) << replaced;
    EXPECT_TRUE(g.menu->buttonsFooterMenu[4]->IsLocked());

    ASSERT_TRUE(g.Press("ShopButton"));
    EXPECT_TRUE(StoreOpen(g));
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Shop);
    EXPECT_TRUE(g.menu->buttonsFooterMenu[0]->IsSelected());
    EXPECT_FALSE(g.menu->buttonsFooterMenu[2]->IsSelected());
    EXPECT_EQ(Count(*g.h, "MenuOpened:IAPStore"), 1);
    // The selected menu again: nothing changes, but the press is still reported.
    ASSERT_TRUE(g.Press("ShopButton"));
    EXPECT_TRUE(StoreOpen(g));
    EXPECT_EQ(Count(*g.h, "MenuOpened:IAPStore"), 1);
    EXPECT_EQ(Count(*g.h, "FooterMenu:ShopPressed"), 2);

    ASSERT_TRUE(g.Press("SkinsButton"));
    EXPECT_FALSE(StoreOpen(g));
    EXPECT_TRUE(g.h->JournalHas("MenuClosed:IAPStore:"));
    EXPECT_TRUE(ShopManager::instance->_shopPanel->activeInHierarchy());
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Skins);
    EXPECT_TRUE(g.h->JournalHas("FooterMenu:HoleSkinsPressed"));

    ASSERT_TRUE(g.Press("WeaponsButton"));
    EXPECT_TRUE(WeaponsShop::instance->_shopPanel->activeInHierarchy());
    EXPECT_FALSE(ShopManager::instance->_shopPanel->activeInHierarchy());
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Weapons);

    ASSERT_TRUE(g.Press("HomeButton"));
    EXPECT_FALSE(WeaponsShop::instance->_shopPanel->activeInHierarchy());
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Home);
    EXPECT_TRUE(g.h->JournalHas("FooterMenu:HomePressed"));

    // The always-locked fifth button: no event, the selection stays.
    const size_t lines = g.h->Journal().size();
    ASSERT_TRUE(g.Press("LockedButton"));
    EXPECT_TRUE(g.menu->buttonsFooterMenu[2]->IsSelected());
    EXPECT_FALSE(g.menu->buttonsFooterMenu[4]->IsSelected());
    EXPECT_EQ(g.h->Journal().size(), lines);

    // Play starts: the bar goes and the banner takes its place.
    g.h->Tap(0.5f, 0.3f);
    g.h->RunSeconds(0.2);
    ASSERT_TRUE(GameManager::gm->started);
    EXPECT_FALSE(g.menu->FooterMenuIsOn());
    EXPECT_FALSE(g.menu->inMenu);
    EXPECT_TRUE(g.h->JournalHas("\"kind\":\"banner\",\"op\":\"show\""));
}

// A menu closed by its own close button takes the bar home, so the next tap opens it again.
TEST(FooterMenuScene, AMenuClosedByItsOwnButtonTakesTheBarHome) {
    Game g(true);
    struct Case {
        const char* button;
        const char* close;
        footer::MenuState state;
    } cases[] = {
        {"ShopButton", "Canvas/StoreScreen/Window/CloseButton", footer::MenuState::Shop},
        {"SkinsButton", "Canvas/HoleShop/Panel/CloseButton", footer::MenuState::Skins},
        {"WeaponsButton", "Canvas/WeaponShop/Panel/CloseButton", footer::MenuState::Weapons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(g.Press(c.button));
        ASSERT_EQ(g.menu->currentMenuState, c.state);
        ASSERT_TRUE(g.h->TapElement(c.close));
        g.h->RunSeconds(1);
        EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Home);
        EXPECT_TRUE(g.menu->buttonsFooterMenu[2]->IsSelected());
        ASSERT_TRUE(g.Press(c.button));
        EXPECT_EQ(g.menu->currentMenuState, c.state) << "the menu opens again";
        ASSERT_TRUE(g.Press("HomeButton"));
    }
}

TEST(FooterMenuScene, TheFirstOrdinaryLaunchPadlocksBothShops) {
    Game g(true, false, /*firstLaunch=*/true);
    EXPECT_TRUE(g.menu->buttonsFooterMenu[1]->IsLocked());
    EXPECT_TRUE(g.menu->buttonsFooterMenu[3]->IsLocked());
    EXPECT_FALSE(g.menu->buttonsFooterMenu[0]->IsLocked()) << "the store is always there";
    ASSERT_TRUE(g.Press("SkinsButton"));
    EXPECT_FALSE(ShopManager::instance->_shopPanel->activeInHierarchy());
    EXPECT_EQ(SaveManager::LoadInt("IsFirstLaunch", 1), 0) << "the next launch is a later one";
}

TEST(FooterMenuScene, AShopNotYetOpenIsPadlockedAndRefusesTaps) {
    Game g(true);
    GameManager::gm->canShowWeaponShop = false;
    g.h->RunSeconds(0.1);
    EXPECT_TRUE(g.menu->buttonsFooterMenu[1]->IsLocked());
    EXPECT_TRUE(g.h->Shown(Button("WeaponsButton/Padlock")));
    EXPECT_FALSE(g.h->Shown(Button("WeaponsButton/Icon")));
    ASSERT_TRUE(g.Press("WeaponsButton"));
    EXPECT_FALSE(WeaponsShop::instance->_shopPanel->activeInHierarchy());
    EXPECT_FALSE(g.h->JournalHas("FooterMenu:WeaponsSkinsPressed"));
    EXPECT_EQ(g.menu->currentMenuState, footer::MenuState::Home);
    GameManager::gm->canShowWeaponShop = true;
    g.h->RunSeconds(0.1);
    EXPECT_FALSE(g.menu->buttonsFooterMenu[1]->IsLocked());
}

TEST(FooterMenuScene, TheTutorialLevelAndTheSettingOffKeepTheBarAway) {
    {
        Game g(true, /*tutorial=*/true);
        ASSERT_TRUE(GameManager::gm->isLevel0);
        EXPECT_FALSE(g.menu->FooterMenuIsOn());
        EXPECT_TRUE(g.h->JournalHas("\"kind\":\"banner\",\"op\":\"show\"")) << "the banner shows in its place";
    }
    Game g(false);
    EXPECT_FALSE(g.menu->FooterMenuIsOn());
    EXPECT_FALSE(g.menu->buttonsFooterMenu[4]->IsLocked()) << "nothing is locked while the bar is off";
    EXPECT_TRUE(g.h->Shown("Canvas/StartPanel/StoreButton"));
    g.h->RunSeconds(1);
    // Leaving the game reports the six times, all zero with the bar off.
    g.h->world().SendApplicationFocus(false);
    for (const char* name : {"Shop", "WeaponsSkins", "Home", "HoleSkins", "Menu", "Gameplay"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Count(*g.h, std::string("FooterMenu:TimeSpent:") + name + "\""), 1);
    }
    for (const std::string& line : g.h->Journal()) {
        if (line.find("FooterMenu:TimeSpent:") == std::string::npos) continue;
        EXPECT_EQ(nlohmann::json::parse(line).value("value", -1.0), 0.0) << line;
    }
}

TEST(FooterMenuScene, LeavingTheGameReportsTheTimeSpentInEachMenu) {
    Game g(true);
    g.menu->timers = {};  // from here on
    const double from = g.h->GameTime();
    g.h->RunSeconds(1);
    ASSERT_TRUE(g.Press("ShopButton"));  // 0.6 s of it still home
    g.h->RunSeconds(2);
    const double elapsed = g.h->GameTime() - from;
    g.h->world().SendApplicationFocus(false);
    auto value = [&g](const std::string& name) {
        double v = -1;
        for (const std::string& line : g.h->Journal())
            if (line.find("\"FooterMenu:TimeSpent:" + name + "\"") != std::string::npos)
                v = nlohmann::json::parse(line).value("value", -1.0);
        return v;
    };
    // Home until the press's bounce ran its action, the store after.
    EXPECT_GE(value("Home"), 1.0);
    EXPECT_LT(value("Home"), 1.5);
    EXPECT_GT(value("Shop"), 2.0);
    EXPECT_NEAR(value("Home") + value("Shop"), elapsed, 0.05);
    EXPECT_NEAR(value("Menu"), value("Home") + value("Shop"), 1e-3);
    EXPECT_EQ(value("Gameplay"), 0);
    EXPECT_EQ(g.menu->timers.inMenuTimer, 0) << "the timers start again";
}

}  // namespace
}  // namespace sh::game
