// The level menu played in the game scene, pressed through the input path a finger takes:
// when its button shows, the list it opens, a padlocked level, a replay that leaves the
// frontier where it is and brings the menu back by itself, a fresh start of the program, and
// the stars of the last play flying into the button.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressBar.h"
#include "game/finish/FinishSequence.h"
#include "game/levelmenu/LevelMenuItem.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/services/SaveManager.h"
#include "game/stars/StarData.h"
#include "game/stars/StarSystemHost.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kButton = "Canvas/StartPanel/LevelMenuButton";
constexpr const char* kPanel = "Canvas/LevelMenuPanel";
constexpr const char* kClose = "Canvas/LevelMenuPanel/Popup/CloseButton";
std::string LevelButton(int n) {
    std::string path = "Canvas/LevelMenuPanel/Popup/Scroll/Content/Level_";
    path += std::to_string(n);
    return path;
}

// A player on level index `frontier` past the tutorial, with the stars of `stars` (one entry
// per level index) saved, on levels whose weapons lie far from the hole.
class Install {
public:
    Install(int frontier, std::vector<int> stars, bool starsOn = true, bool tutorialDone = true) : starsOn(starsOn) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins"});
        for (int i = 0; i <= 12; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        data = dir.Path() + "/data";
        EXPECT_TRUE(SaveManager::Open(data));
        SaveManager::SaveInt(LevelManager::KEY_LEVEL, frontier);
        SaveManager::SaveInt(GameManager::KEY_LEVEL0, 1);
        SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, tutorialDone);
        // Past the tutorial, the upgrade walk-through was taken too (three steps).
        if (tutorialDone) SaveManager::SaveInt("Onboarding", 3);
        SaveManager::SaveBool("StarEnabled", true);
        nlohmann::json table;
        for (int s : stars) table["starInfo"].push_back({{"isUnlocked", true}, {"starsEarned", s}, {"starsRequiredToPlayNextLevel", 0}});
        SaveManager::SaveString("StarData", table.dump());
        SaveManager::Close();
    }
    // One launch of the program on the install, up to its start screen.
    std::unique_ptr<GameHarness> Launch(bool autoplay = false) {
        HarnessOptions o;
        o.autoplay = autoplay;
        o.contentRoot = dir.Path();
        o.dataDir = data;
        o.boot = true;  // the whole-run test settings read the served star switch
        if (starsOn) o.service.remoteVariables["B_STAR_SYSTEM"] = true;
        auto h = std::make_unique<GameHarness>(o);
        if (!autoplay) {
            EXPECT_TRUE(ReachStartScreen(*h));
        }
        return h;
    }
    // Through the scene reload that is under way to its interactive start screen.
    static bool Reloaded(GameHarness& h) {
        if (!h.RunUntil([] { return !GameManager::gm || !GameManager::gm->canStartGameplay; }, 5)) return false;
        return ReachStartScreen(h);
    }
    // To the interactive start screen, answering the boss claim.
    static bool ReachStartScreen(GameHarness& h) {
        if (!h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 20)) return false;
        h.AnswerBossLevelClaim(false);
        return true;
    }
    ScratchDir dir;
    std::string data;
    bool starsOn;
};

LevelMenuManager* Menu() {
    return LevelMenuManager::instance;
}

TEST(LevelMenuScene, TheButtonShowsWithStarsOnceTheTutorialIsDone) {
    struct Case {
        bool stars, tutorialDone, shown;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stars << c.tutorialDone);
        Install install(5, {3, 2}, c.stars, c.tutorialDone);
        auto h = install.Launch();
        EXPECT_EQ(h->Shown(kButton), c.shown);
        EXPECT_EQ(Menu()->_allLevelItems.size(), c.shown ? 20u : 0u);
        EXPECT_FALSE(h->TapElement(kButton) && h->Shown(kPanel));
    }
}

TEST(LevelMenuScene, ItsButtonOpensTheListWithTheStarsAndAPadlockDoesNothing) {
    Install install(5, {3, 2, 1, 0, 3});
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kButton));
    ASSERT_TRUE(h->RunUntil([&] { return h->Shown(kPanel); }, 1));
    EXPECT_TRUE(h->Shown(kClose)) << "opened by its button, the menu can be closed";
    EXPECT_EQ(h->world().Find("Canvas/LevelMenuPanel/Popup/StarsCount")->GetComponent<Text>()->text(), "9");
    EXPECT_TRUE(h->JournalHas("Menu:LevelSelection:Opened:Level_6:Attempt_1"));
    // Gold stars as earned; the frontier's button (6) and those before it open, later ones locked.
    const std::vector<LevelMenuItem*>& items = Menu()->_allLevelItems;
    ASSERT_EQ(items.size(), 20u);
    const int gold[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        int lit = 0;
        for (StarData* s : items[static_cast<size_t>(i)]->_stars) lit += s->IsActive();
        EXPECT_EQ(lit, gold[i]) << "button " << i + 1;
    }
    EXPECT_TRUE(items[3]->bonusIcon->activeSelf());
    EXPECT_FALSE(items[3]->_starsHolder->activeSelf());
    EXPECT_TRUE(items[5]->isUnlocked);
    EXPECT_FALSE(items[6]->isUnlocked);
    EXPECT_TRUE(items[6]->_overlay->activeSelf());

    // A padlocked level: the button rocks, nothing is chosen and the scene stays.
    GameManager* before = GameManager::gm;
    ASSERT_TRUE(h->TapElement(LevelButton(8)));
    h->RunSeconds(1);
    EXPECT_EQ(GameManager::gm, before);
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, -1), -1);
    EXPECT_TRUE(h->Shown(kPanel));

    ASSERT_TRUE(h->TapElement(kClose));
    ASSERT_TRUE(h->RunUntil([&] { return !h->Shown(kPanel); }, 1));
    EXPECT_TRUE(h->JournalHas("Menu:LevelSelection:Closed:Level_6:Attempt_1"));
    EXPECT_FALSE(GameManager::gm->started) << "presses on the menu never start play";
}

// Times the level out short of its goal, declines the revive and lets the retry screen run
// through to the next scene's start screen.
bool FailAndRestart(GameHarness& h) {
    GameManager* gm = GameManager::gm;
    h.Tap(0.5f, 0.3f);
    if (!h.RunUntil([gm] { return gm->started; }, 2)) return false;
    gm->time = 0;
    const std::string decline = "Canvas/RevivePanel/Popup/NoThanksButton";
    if (h.RunUntil([&] { return h.Shown(decline); }, 5)) h.TapElement(decline);
    if (!h.RunUntil([] { return !GameManager::gm || !GameManager::gm->canStartGameplay; }, 30)) return false;
    return Install::ReachStartScreen(h);
}

TEST(LevelMenuScene, AReplayLeavesTheFrontierAndBringsTheMenuBackUntilTheFrontierIsChosen) {
    Install install(5, {3, 2, 1, 0, 3});
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kButton));
    ASSERT_TRUE(h->RunUntil([&] { return h->Shown(kPanel); }, 1));
    ASSERT_TRUE(h->TapElement(LevelButton(3)));
    ASSERT_TRUE(Install::Reloaded(*h));

    // Level index 2 is played as a replay; the frontier stays at 5.
    EXPECT_EQ(GameManager::gm->levelManager->level, 2);
    EXPECT_TRUE(Menu()->isCustomLevel);
    EXPECT_EQ(GameManager::gm->visualLevelNumber(), 3);
    EXPECT_EQ(SaveManager::LoadInt(LevelManager::KEY_LEVEL, -1), 5);
    EXPECT_EQ(Menu()->GetLevelReplaysValue(3), 1);
    EXPECT_EQ(Menu()->GetLevelAttemptValue(3), 0);
    EXPECT_TRUE(h->JournalHas("Menu:LevelSelection:LevelReplayed:Level_3"));
    EXPECT_EQ(GameManager::gm->progressBar->levelAttemptLabel->text(), "") << "no attempt number on a replay";
    const int attempts = GameManager::gm->LevelAttempts();

    // A failed replay: no failure report, no attempt on the frontier, and the menu comes back
    // by itself on the next start screen, without a close button.
    ASSERT_TRUE(FailAndRestart(*h));
    EXPECT_FALSE(h->JournalHas("\"kind\":\"progression\",\"status\":\"fail\""));
    EXPECT_EQ(GameManager::gm->LevelAttempts(), attempts);
    EXPECT_EQ(SaveManager::LoadInt(LevelManager::KEY_LEVEL, -1), 5);
    EXPECT_TRUE(h->RunUntil([&] { return h->Shown(kPanel); }, 2));
    EXPECT_FALSE(h->Shown(kClose));
    EXPECT_FALSE(SaveManager::LoadBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, true)) << "the home screen took it";
    // The same level is up again, but it counts as a replay only once it is chosen from the
    // menu that is asking now.
    EXPECT_EQ(GameManager::gm->levelManager->level, 2);
    EXPECT_EQ(Menu()->GetLevelReplaysValue(3), 1);

    // The frontier's own button goes back to normal progress.
    ASSERT_TRUE(h->TapElement(LevelButton(6)));
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_EQ(GameManager::gm->levelManager->level, 5);
    EXPECT_FALSE(Menu()->isCustomLevel);
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, 0), -1);
    EXPECT_FALSE(h->Shown(kPanel));
}

TEST(LevelMenuScene, AFreshStartOfTheProgramResumesAtTheFrontier) {
    Install install(5, {3, 2, 1});
    {
        auto h = install.Launch();
        ASSERT_TRUE(h->TapElement(kButton));
        ASSERT_TRUE(h->RunUntil([&] { return h->Shown(kPanel); }, 1));
        ASSERT_TRUE(h->TapElement(LevelButton(2)));
        ASSERT_TRUE(Install::Reloaded(*h));
        ASSERT_EQ(GameManager::gm->levelManager->level, 1);
        // The program is killed here, with the menu asked for and a star reward pending.
        SaveManager::SaveBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, true);
        SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 1);
        SaveManager::SaveInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, 0);
    }
    auto h = install.Launch();
    EXPECT_EQ(GameManager::gm->levelManager->level, 5);
    EXPECT_FALSE(Menu()->isCustomLevel);
    // No star reward on a fresh start, but the menu it asked for opens.
    EXPECT_TRUE(h->Shown(kPanel));
    EXPECT_FALSE(h->Shown(kClose));
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 0), -1);
}

TEST(LevelMenuScene, NewStarsFlyIntoTheButtonOnTheNextStartScreen) {
    struct Case {
        int previously, reward;
    } cases[] = {{1, 2}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previously);
        Install install(5, {3, 2, 3});
        auto h = install.Launch();  // the program's first start screen shows no reward
        // Level index 2 was just cleared with three stars, after `previously`.
        SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 2);
        SaveManager::SaveInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, c.previously);
        GameManager::gm->RestartGameForCustomLevel();
        ASSERT_TRUE(h->RunUntil([] { return !GameManager::gm || !GameManager::gm->canStartGameplay; }, 5));
        int most = 0;
        float darkest = 0;
        bool heldPlay = true;
        ASSERT_TRUE(h->RunUntil([&] {
            LevelMenuManager* m = Menu();
            GameManager* gm = GameManager::gm;
            if (m && m->RewardRunning()) {
                most = std::max(most, m->_tempStarCount);
                if (m->_touchBlockerImage->gameObject()->activeInHierarchy())
                    darkest = std::max(darkest, m->_touchBlockerImage->color.a);
                heldPlay = heldPlay && gm && !gm->canStartGameplay;
            }
            return gm && gm->canStartGameplay;
        }, 10));
        EXPECT_EQ(most, c.reward);
        EXPECT_NEAR(darkest, c.reward > 0 ? 0.6f : 0.0f, 0.01f) << "the screen darkens under the stars";
        EXPECT_TRUE(heldPlay) << "play waits for the stars";
        EXPECT_FALSE(Menu()->RewardRunning());
        EXPECT_FALSE(h->Shown("LevelMenuReward"));
        EXPECT_TRUE(h->Shown(kButton));
        EXPECT_EQ(h->world().Find(std::string(kButton) + "/Stars")->GetComponent<Text>()->text(),
                  std::to_string(StarSystemHost::instance->stars.GetAllCollectedStars()));
        EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 0), -1);
        EXPECT_FALSE(h->Shown(kPanel));
    }
}

// The autoplay bot answers a menu that opened by itself as a player going on would: with the
// frontier's level, through the button a finger would press.
TEST(LevelMenuScene, TheBotAnswersAMenuThatOpenedByItselfWithTheFrontier) {
    Install install(5, {3, 2, 1});
    ASSERT_TRUE(SaveManager::Open(install.data));
    SaveManager::SaveBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, true);
    SaveManager::Close();
    auto h = install.Launch(/*autoplay=*/true);
    ASSERT_TRUE(h->RunUntil([&] { return h->Shown(kPanel); }, 20));
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_FALSE(h->Shown(kPanel));
    EXPECT_EQ(GameManager::gm->levelManager->level, 5);
    EXPECT_FALSE(Menu()->isCustomLevel);
    EXPECT_TRUE(h->RunUntil([] { return GameManager::gm->started; }, 10)) << "and plays on";
}

}  // namespace
}  // namespace sh::game
