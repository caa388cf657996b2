// The flat saga map played in the game scene: opened by its start-screen button (the QA
// switch), the sections it builds from the star total, the marks of its nodes, taps on a
// locked node, an older level and the play button, the star reward flying into the lock and
// opening the next section, and the last play's reward handed over by the level menu.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/flatsaga/SagaMapNode.h"
#include "game/flatsaga/SagaMapPathSection.h"
#include "game/flatsaga/SagaMapSectionLock.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/sagamap/SagaMapSections.h"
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

constexpr const char* kButton = "Canvas/StartPanel/FlatSagaMapButton";
constexpr const char* kMap = "Canvas/FlatSagaMap";
constexpr const char* kPlay = "Canvas/FlatSagaMap/PlayButton";
constexpr const char* kClose = "Canvas/FlatSagaMap/TopBar/CloseButton";

SagaMapHandler* Map() {
    return SagaMapHandler::instance;
}

// The node of level `n`'s path, for taps.
std::string NodePath(int n) {
    SagaMapHandler* map = Map();
    if (!map || n < 1 || n > static_cast<int>(map->_allNodes.size())) return "";
    SagaMapNode* node = map->_allNodes[static_cast<size_t>(n - 1)];
    const SagaMapPathSection* section = node->_path;
    return std::string(kMap) + "/Scroll/Content/" + section->gameObject()->name() + "/" + node->gameObject()->name();
}

// One letter per node: c cleared, a available, x active, i inactive.
std::string Marks() {
    std::string marks;
    for (SagaMapNode* node : Map()->_allNodes) marks += node->MarkLetter();
    return marks;
}

// A player on level index `frontier` past the tutorial with the stars of `stars` (one entry
// per level index) saved, with the map's QA switch on or off.
class Install {
public:
    Install(int frontier, std::vector<int> stars, bool flatMap = true) : flatMap(flatMap) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins", "flatsaga"});
        for (int i = 0; i <= 12; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        data = dir.Path() + "/data";
        EXPECT_TRUE(SaveManager::Open(data));
        SaveManager::SaveInt(LevelManager::KEY_LEVEL, frontier);
        SaveManager::SaveInt(GameManager::KEY_LEVEL0, 1);
        SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
        SaveManager::SaveInt("Onboarding", 3);
        SaveManager::SaveBool("StarEnabled", true);
        SaveManager::SaveString("StarData", Table(stars));
        SaveManager::Close();
    }
    static std::string Table(const std::vector<int>& stars) {
        nlohmann::json table;
        for (int s : stars) table["starInfo"].push_back({{"isUnlocked", true}, {"starsEarned", s}, {"starsRequiredToPlayNextLevel", 0}});
        return table.dump();
    }
    std::unique_ptr<GameHarness> Launch() {
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.dataDir = data;
        o.boot = true;
        o.flatSagaMap = flatMap;
        o.service.remoteVariables["B_STAR_SYSTEM"] = true;
        auto h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(ReachStartScreen(*h));
        return h;
    }
    static bool ReachStartScreen(GameHarness& h) {
        if (!h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 20)) return false;
        h.AnswerBossLevelClaim(false);
        return true;
    }
    static bool Reloaded(GameHarness& h) {
        if (!h.RunUntil([] { return !GameManager::gm || !GameManager::gm->canStartGameplay; }, 5)) return false;
        return ReachStartScreen(h);
    }
    ScratchDir dir;
    std::string data;
    bool flatMap;
};

// A star table for frontier `frontier` adding up to `total`: every passed ordinary level holds
// one to three stars (the star table gives a passed level without any three), bonus levels and
// the frontier none.
std::vector<int> StarsAddingUpTo(int total, int frontier) {
    auto bonus = [](int i) { return i == 3 || (i > 4 && i % 4 == 0); };
    std::vector<int> stars(static_cast<size_t>(frontier) + 1, 0);
    for (int i = 0; i < frontier; ++i)
        if (!bonus(i)) stars[static_cast<size_t>(i)] = 1, --total;
    for (int i = 0; i < frontier && total > 0; ++i) {
        if (bonus(i)) continue;
        const int more = std::min(2, total);
        stars[static_cast<size_t>(i)] += more;
        total -= more;
    }
    EXPECT_EQ(total, 0) << "more stars than the levels can hold";
    return stars;
}

TEST(FlatSagaScene, ItsButtonOpensTheMapOfTheSectionsTheStarsReach) {
    struct Case {
        int frontier, stars;
        size_t sections, nodes;
        const char* lock;
    } cases[] = {
        {2, 6, 1, 3, "6/9"},      // the first section's lock; the next is not built
        {10, 15, 3, 16, "15/21"}, // past two locks
        {24, 36, 5, 32, "36/53"}, // every listed section and one default one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        Install install(c.frontier, StarsAddingUpTo(c.stars, c.frontier));
        auto h = install.Launch();
        ASSERT_TRUE(h->Shown(kButton));
        EXPECT_FALSE(h->Shown(kMap));
        ASSERT_TRUE(h->TapElement(kButton));
        h->Frames(30);
        ASSERT_TRUE(h->Shown(kMap));
        h->Tap(0.12f, 0.5f);
        h->Frames(10);
        EXPECT_FALSE(GameManager::gm->started) << "a press on the map starts no play under it";
        EXPECT_EQ(Map()->_pathSections.size(), c.sections);
        EXPECT_EQ(Map()->_allNodes.size(), c.nodes);
        SagaMapSectionLock* lock = Map()->GetCurrentActiveLock();
        ASSERT_TRUE(lock);
        EXPECT_TRUE(lock->Shown());
        EXPECT_EQ(lock->Text_(), c.lock);
        for (size_t s = 0; s + 1 < Map()->_pathSections.size(); ++s)
            EXPECT_FALSE(Map()->_pathSections[s]->GetSectionLock()->Shown()) << "a passed lock stays away";
        ASSERT_TRUE(Map()->_currentNode);
        EXPECT_EQ(Map()->_currentNode->levelNumber, c.frontier + 1) << "the level in play is the active node";
        EXPECT_TRUE(Map()->_allNodes[static_cast<size_t>(c.frontier)]->Pulsing());
        EXPECT_EQ(Map()->canvasGroup->alpha, 1.0f);
        ASSERT_TRUE(h->TapElement(kClose));
        h->Frames(30);
        EXPECT_FALSE(h->Shown(kMap));
        h->Tap(0.12f, 0.5f);
        h->Frames(10);
        EXPECT_TRUE(GameManager::gm->started) << "closed, the start screen plays again";
    }
}

TEST(FlatSagaScene, NodesShowTheirStarsBossesAndBonusMarks) {
    // Levels 1-3 with 3, 1 and 2 stars, the bonus level 4 behind the frontier, level 5 with
    // three (nine in all: the second section opens), level 6 in play.
    Install install(5, {3, 1, 2, 0, 3});
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kButton));
    h->Frames(30);
    // 1-3 c, 4 c (the bonus behind the frontier), 5 c, 6 x (in play), 7 and 8 i.
    EXPECT_EQ(Marks(), "cccccxii");
    EXPECT_EQ(Map()->GetCurrentActiveLock()->Text_(), "9/12");
    SagaMapNode* bonus = Map()->_allNodes[3];
    EXPECT_TRUE(bonus->bonusIcon->activeSelf());
    EXPECT_FALSE(bonus->_bossIcon->activeSelf());
    SagaMapNode* cleared = Map()->_allNodes[0];
    EXPECT_TRUE(cleared->_starHolder->activeSelf());
    EXPECT_FALSE(cleared->_bossIcon->activeSelf()) << "a cleared level's boss is beaten";
    EXPECT_TRUE(Map()->_allNodes[6]->_overlay->activeSelf()) << "a locked node wears the padlock";
    EXPECT_TRUE(Map()->_allNodes[6]->_bossIcon->activeSelf()) << "the boss of a later level waits on it";
    EXPECT_TRUE(Map()->_allNodes[6]->_bossImage->sprite);
    int lit = 0;
    for (SagaMapNode* node : Map()->_allNodes) lit += node->_activePath && node->_activePath->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, 5) << "a lit piece leads to each open node but the first";
}

TEST(FlatSagaScene, ALockedNodeDoesNothingAnOlderOneIsReplayedAndPlayGoesOn) {
    Install install(5, {3, 2, 2, 0, 2});
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kButton));
    h->Frames(30);
    // A padlocked level: nothing happens.
    ASSERT_TRUE(h->TapElement(NodePath(8)));
    h->Frames(60);
    EXPECT_TRUE(h->Shown(kMap));
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, -1), -1);
    // An older level: a replay that leaves the frontier where it is.
    ASSERT_TRUE(h->TapElement(NodePath(3)));
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, -1), 2);
    EXPECT_EQ(GameManager::gm->levelManager->level, 2);
    EXPECT_EQ(SaveManager::LoadInt(LevelManager::KEY_LEVEL, -1), 5);
    // The play button plays the frontier again.
    ASSERT_TRUE(h->TapElement(kButton));
    h->Frames(30);
    EXPECT_EQ(Map()->_currentNode->levelNumber, 3) << "the replayed level is the one in play";
    ASSERT_TRUE(h->TapElement(kPlay));
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, 0), -1);
    EXPECT_EQ(GameManager::gm->levelManager->level, 5);
}

TEST(FlatSagaScene, WithoutTheSwitchTheMapStaysAwayAndTheMenuKeepsItsReference) {
    Install install(5, {3, 2, 1, 0, 2}, false);
    auto h = install.Launch();
    EXPECT_FALSE(h->world().Find(kButton));
    ASSERT_TRUE(Map());
    EXPECT_EQ(LevelMenuManager::instance->sagaMapHandler, Map());
    EXPECT_FALSE(Map()->_isInitialised) << "nothing builds the map until it is asked to";
    EXPECT_FALSE(h->Shown(kMap));
}

// Runs the reward through the map's own operation until it ends; the lock's texts on the way.
std::vector<std::string> Grant(GameHarness& h, int clearedLevel, int previous, int newly) {
    Map()->StartCoroutine(Map()->GrantStars(newly, clearedLevel, previous, newly));
    std::vector<std::string> texts;
    h.RunUntil([&] {
        SagaMapSectionLock* lock = Map()->GetCurrentActiveLock();
        if (lock && lock->Shown() && (texts.empty() || texts.back() != lock->Text_())) texts.push_back(lock->Text_());
        return !Map()->GrantingStars();
    }, 30);
    return texts;
}

TEST(FlatSagaScene, NewStarsFlyIntoTheLockWhichOpensTheNextSectionAtItsRequirement) {
    // 21 stars now: the last play's three on level 14 (index 13) opened the third lock.
    std::vector<int> stars = StarsAddingUpTo(18, 13);
    stars.back() = 3;
    Install install(14, stars);
    auto h = install.Launch();
    ASSERT_TRUE(SaveManager::SaveInt(sagamap::KEY_LATEST_UNLOCKED_NODE, 14));
    const std::vector<std::string> texts = Grant(*h, 13, 0, 3);
    // The opened section's own lock comes next.
    EXPECT_EQ(texts, (std::vector<std::string>{"18/21", "19/21", "20/21", "21/21", "21/35"}));
    ASSERT_EQ(Map()->_pathSections.size(), 4u);
    EXPECT_FALSE(Map()->_pathSections[2]->GetSectionLock()->Shown()) << "the opened lock is gone";
    EXPECT_TRUE(Map()->_pathSections[2]->GetSectionLock()->Opened());
    EXPECT_NEAR(Map()->_pathSections[3]->canvasGroup->alpha, 1.0f, 1e-3f) << "the new section faded in";
    EXPECT_EQ(Map()->GetCurrentActiveLock()->Text_(), "21/35");
    EXPECT_EQ(SaveManager::LoadInt(sagamap::KEY_ACTIVE_LOCK_INDEX, -1), 4);
    EXPECT_EQ(SaveManager::LoadInt(sagamap::KEY_LATEST_UNLOCKED_NODE, -1), 15);
    SagaMapNode* cleared = Map()->_allNodes[13];
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cleared->_stars[static_cast<size_t>(i)]->IsActive());
    SagaMapNode* next = Map()->_allNodes[14];
    EXPECT_STREQ(next->MarkName(), "active") << "the unlocked node is the one in play";
    EXPECT_TRUE(next->_activePath->activeSelf());
    EXPECT_TRUE(next->Pulsing());
    EXPECT_TRUE(h->Shown(kMap));
    EXPECT_FALSE(h->Shown("Canvas/FlatSagaMap/TouchBlocker"));
}

TEST(FlatSagaScene, StarsShortOfTheRequirementCountUpAndTheLockStays) {
    // 14 stars, the last two new on level 10 (index 9, which had one).
    std::vector<int> stars = StarsAddingUpTo(11, 9);
    stars.back() = 3;
    Install install(10, stars);
    auto h = install.Launch();
    ASSERT_TRUE(SaveManager::SaveInt(sagamap::KEY_LATEST_UNLOCKED_NODE, 11));
    const std::vector<std::string> texts = Grant(*h, 9, 1, 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"12/21", "13/21", "14/21"}));
    SagaMapSectionLock* lock = Map()->GetCurrentActiveLock();
    EXPECT_TRUE(lock->Shown());
    EXPECT_FALSE(lock->Opened());
    EXPECT_EQ(Map()->_pathSections.size(), 3u);
    EXPECT_EQ(SaveManager::LoadInt(sagamap::KEY_ACTIVE_LOCK_INDEX, -1), 3);
    // The unlock was already seen: the next node keeps its mark, no pulse is restarted by it.
    EXPECT_STREQ(Map()->_allNodes[10]->MarkName(), "active");
}

TEST(FlatSagaScene, TheLastPlaysRewardComesToTheMapInPlaceOfTheLevelMenusList) {
    Install install(2, {3, 1, 0});
    auto h = install.Launch();
    // A first start of the program shows no reward. The level menu's keys as a replay of level 2
    // that won two more stars leaves them, then the next start screen.
    SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_CUSTOM_LEVEL, 1);
    SaveManager::SaveInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, 1);
    SaveManager::SaveBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, true);
    // The play's stars, kept by the star table when the scene ends.
    StarSystemHost::instance->stars.levelStars.starInfo[1].starsEarned = 3;
    ASSERT_TRUE(h->TapElement(kButton));
    h->Frames(30);
    ASSERT_TRUE(h->TapElement(kPlay));
    ASSERT_TRUE(Install::Reloaded(*h));
    ASSERT_TRUE(h->RunUntil([] { return Map() && Map()->GrantingStars(); }, 5)) << "the map opens by itself";
    EXPECT_FALSE(LevelMenuManager::instance->RewardRunning()) << "the list's reward stands aside";
    std::vector<std::string> texts;
    ASSERT_TRUE(h->RunUntil([&] {
        SagaMapSectionLock* lock = Map()->GetCurrentActiveLock();
        if (lock->Shown() && (texts.empty() || texts.back() != lock->Text_())) texts.push_back(lock->Text_());
        return !Map()->GrantingStars();
    }, 30));
    EXPECT_EQ(texts, (std::vector<std::string>{"4/9", "5/9", "6/9"}));
    EXPECT_TRUE(h->Shown(kMap));
    EXPECT_FALSE(h->Shown(kClose)) << "opened by itself: no close button, the map leads to a level";
    EXPECT_FALSE(h->Shown("Canvas/LevelMenuPanel")) << "the list does not open by itself";
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CLEARED_CUSTOM_LEVEL, 0), -1);
    EXPECT_TRUE(Map()->_allNodes[1]->_stars[2]->IsActive());
}

}  // namespace
}  // namespace sh::game
