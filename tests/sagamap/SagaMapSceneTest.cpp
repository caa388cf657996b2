// The island map played in the game scene with the saga map on, pressed through the input path
// a finger takes: the islands the stars open and the lock's count (served section texts, a
// malformed one), the level sequence held at the last reachable node, a tap on a node, a drag,
// a locked node, the reward that opens the next island, and the bot playing on from the map.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Material.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMap3DInput.h"
#include "game/sagamap/SagaMap3DNode.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kMenuButton = "Canvas/StartPanel/LevelMenuButton";
constexpr const char* kPanel = "Canvas/SagaMapPanel";
constexpr const char* kPlay = "Canvas/SagaMapPanel/PlayButton";

SagaMap3DHandler* Map() { return SagaMap3DHandler::instance; }

// A player on level index `frontier` past the tutorial with `stars` saved per level index,
// the star system and the island map served on.
class Install {
public:
    Install(int frontier, std::vector<int> stars) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins"});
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
        nlohmann::json table;
        for (int s : stars)
            table["starInfo"].push_back({{"isUnlocked", true}, {"starsEarned", s}, {"starsRequiredToPlayNextLevel", 0}});
        SaveManager::SaveString("StarData", table.dump());
        SaveManager::Close();
    }
    void Save(const std::function<void()>& edit) {
        ASSERT_TRUE(SaveManager::Open(data));
        edit();
        SaveManager::Close();
    }
    std::unique_ptr<GameHarness> Launch(bool autoplay = false) {
        HarnessOptions o;
        o.autoplay = autoplay;
        o.contentRoot = dir.Path();
        o.dataDir = data;
        o.boot = true;
        o.service.remoteVariables["B_STAR_SYSTEM"] = true;
        o.service.remoteVariables["B_SAGA_MAP"] = true;
        for (const auto& [k, v] : served) o.service.remoteVariables[k] = v;
        auto h = std::make_unique<GameHarness>(o);
        if (!autoplay) {
            EXPECT_TRUE(ReachHome(*h));
        }
        return h;
    }
    // To the home screen: its level-menu step through (the map may have opened by itself).
    static bool ReachHome(GameHarness& h) {
        if (!h.RunUntil([] {
                return GameManager::gm && LevelMenuManager::instance && LevelMenuManager::instance->HomeScreenStepDone();
            }, 30))
            return false;
        h.AnswerBossLevelClaim(false);
        h.Frames(5);
        return true;
    }
    // Through a scene reload under way (a new scene's home step starts afresh; pointers may
    // repeat, so they are not compared).
    static bool Reloaded(GameHarness& h) {
        if (!h.RunUntil([] { return !LevelMenuManager::instance || !LevelMenuManager::instance->HomeScreenStepDone(); }, 5))
            return false;
        return ReachHome(h);
    }
    std::map<std::string, service::RemoteValue> served;
    ScratchDir dir;
    std::string data;
};

std::vector<int> IslandNodes() {
    std::vector<int> out;
    for (SagaMap3DIsland* i : Map()->Islands()) out.push_back(i->data.nodesInSection);
    return out;
}

std::string LockText() {
    SagaMap3DIslandLock* lock = Map()->GetCurrentActiveLock();
    return lock && lock->IsShown() ? lock->_starsText->text() : "none";
}

// Where a node shows on the screen, normalised (y down); false when it is out of view.
bool NodeOnScreen(SagaMap3DNode* node, Vec2& out) {
    CameraComponent* cam = Map()->_sagaMapCamera;
    const Vec3 p = cam->WorldToScreenPoint(node->transform()->position() + Vec3{0, 0.6f, 0});
    out = {p.x / static_cast<float>(cam->pixelWidth()), p.y / static_cast<float>(cam->pixelHeight())};
    return p.z > 0 && out.x > 0.05f && out.x < 0.95f && out.y > 0.15f && out.y < 0.8f;
}

TEST(SagaMapScene, TheStarsOpenTheIslandsAndTheLockCountsThem) {
    struct Case {
        const char* sections;  // served "S_SAGA_MAP_SECTION_DATA"; null: the default
        std::vector<int> nodes;
        std::string lock;
        bool logs;
    } cases[] = {
        {nullptr, {3}, "8/9", false},
        {R"({\"sagaSections\": [{\"starsRequiredToUnlockNextSection\": 5, \"nodesInSection\": 2}]})", {2, 8}, "8/23", false},
        {"{\"sagaSections\": [", {3}, "8/9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections ? c.sections : "default");
        Install install(2, {3, 3, 2});  // 8 stars
        if (c.sections) install.served["S_SAGA_MAP_SECTION_DATA"] = std::string(c.sections);
        LogCapture log;
        auto h = install.Launch();
        ASSERT_TRUE(Map());
        EXPECT_FALSE(Map()->IsMapActive());
        ASSERT_TRUE(h->TapElement(kMenuButton));
        ASSERT_TRUE(h->RunUntil([] { return Map()->IsMapActive(); }, 2));
        EXPECT_EQ(IslandNodes(), c.nodes);
        EXPECT_EQ(LockText(), c.lock);
        ASSERT_TRUE(Map()->_dummyIsland) << "the next island shows as a preview";
        EXPECT_EQ(log.Contains("SagaMap: the section list is not valid JSON"), c.logs);
        // The map covers the home screen and holds play back until a level is chosen.
        EXPECT_TRUE(h->Shown(kPlay));
        EXPECT_FALSE(h->Shown("Canvas/StartPanel"));
        EXPECT_FALSE(GameManager::gm->canStartGameplay);
        EXPECT_EQ(h->world().Find("Canvas/SagaMapPanel/StarsTotal/Count")->GetComponent<Text>()->text(), "8");
        std::string got;
        for (int i = 0; i < 3; ++i) got += std::string(i ? "," : "") + Map()->_allNodes[static_cast<size_t>(i)]->StateName();
        EXPECT_EQ(got, "cleared,cleared,active");
        h->Tap(0.5f, 0.5f);
        h->Frames(30);
        EXPECT_FALSE(GameManager::gm->started) << "a press on the map never starts play";
    }
}

TEST(SagaMapScene, TheColourSettingsPaintTheIslandsAndABadColourTextKeepsTheScenes) {
    Install install(7, {3, 3, 3, 0, 3, 3, 3});  // 18 stars: islands of three, five and eight
    install.served["S_SAGA_MAP_ISLAND_COLORS"] = std::string("{\"nodeActiveColor\": \"#123456\"");
    install.served["S_SAGA_MAP_WATER_COLORS"] =
        std::string(R"({\"waterMultipleColors\": [\"#102030\", \"#405060\"], \"waterDefaultColor\": \"#708090\"})");
    install.served["I_SAGA_MAP_TERRITORY_COLOR"] = 3;
    install.served["I_SAGA_MAP_OCCUPIED_COLOR"] = 2;
    install.served["B_SAGA_MAP_MULTICOLORED_WATER"] = true;
    LogCapture log;
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kMenuButton));
    ASSERT_TRUE(h->RunUntil([] { return Map()->IsMapActive(); }, 2));
    EXPECT_TRUE(log.Contains("SagaMap: the island colours are not a JSON object"));
    EXPECT_EQ(Map()->_nodeActiveMat->color, Color::Hex(0xC0140C)) << "the scene's colours stand in";
    const std::vector<SagaMap3DIsland*>& islands = Map()->Islands();
    ASSERT_EQ(islands.size(), 3u);
    // One territory colour per island, in the list's order; the water cycles through its two.
    const uint32_t territory[] = {0xA61835, 0x993FA6, 0xBE7E65};
    const uint32_t water[] = {0x102030, 0x405060, 0x102030};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SagaMap3DNode* last = islands[i]->nodes.back();
        EXPECT_EQ(last->_zoneSprite->material()->color.WithAlpha(1), Color::Hex(territory[i]));
        EXPECT_EQ(islands[i]->startColor, Color::Hex(water[i]));
        EXPECT_EQ(last->renderer->sharedMaterial(), Map()->_bluePlatform) << "occupied colour 2: blue platforms";
    }
}

TEST(SagaMapScene, TheSequenceWaitsAtTheLastNodeOfTheReachableIslands) {
    struct Case {
        int frontier;
        std::vector<int> stars;
        int played;
    } cases[] = {
        {3, {3, 3, 2}, 2},             // 8 stars: one island of three, the fourth level waits
        {9, {3, 3, 1, 0, 1, 1, 1, 1, 0, 0}, 7},  // 11 stars, eight levels: a frontier beyond waits
        {3, {3, 3, 3}, 3},             // 9 stars open the second island
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontier);
        Install install(c.frontier, c.stars);
        auto h = install.Launch();
        EXPECT_EQ(GameManager::gm->levelManager->level, c.played);
        EXPECT_EQ(SaveManager::LoadInt(LevelManager::KEY_LEVEL, -1), c.frontier) << "the saved frontier stays";
    }
}

TEST(SagaMapScene, ATapPlaysANodeADragOpensNothingALockedNodeShakes) {
    Install install(5, {3, 3, 3, 0, 2});  // 11 stars: islands of three and five, node 6 next
    auto h = install.Launch();
    ASSERT_TRUE(h->TapElement(kMenuButton));
    ASSERT_TRUE(h->RunUntil([] { return Map()->IsMapActive() && Map()->inputAllowed(); }, 2));
    ASSERT_EQ(IslandNodes(), (std::vector<int>{3, 5}));
    SagaMap3DNode* cleared = Map()->_allNodes[4];
    SagaMap3DNode* locked = Map()->_allNodes[6];
    Vec2 at;

    // A press that slides is a drag: the camera follows and no level starts.
    ASSERT_TRUE(NodeOnScreen(cleared, at));
    const float z = Map()->_sagaMapCamera->transform()->position().z;
    // The finger goes down on the node and slides up the screen.
    Input::FeedPointerDown(at);
    h->Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::FeedPointerMove({at.x, at.y - 0.02f * static_cast<float>(i)});
        h->Frame();
    }
    Input::FeedPointerUp();
    h->Frames(20);
    EXPECT_TRUE(Map() && Map()->IsMapActive()) << "no level started";
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, -1), -1);
    EXPECT_LT(Map()->_sagaMapCamera->transform()->position().z, z) << "dragging up pulls the map along";

    // A locked node shakes and starts nothing.
    Map()->_mapInput->PanToObject(Map()->_allNodes[5]->transform());
    ASSERT_TRUE(NodeOnScreen(locked, at));
    h->Tap(at.x, at.y);
    bool shook = false;
    for (int i = 0; i < 20; ++i) {
        h->Frame();
        shook = shook || std::abs(locked->_nodeReferences->transform()->localEulerAngles().y) > 1;
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(Map() && Map()->IsMapActive()) << "no level started";
    EXPECT_EQ(SaveManager::LoadInt(LevelMenuManager::KEY_CUSTOM_LEVEL, -1), -1);

    // A tap on an older node replays it.
    ASSERT_TRUE(NodeOnScreen(cleared, at));
    h->Tap(at.x, at.y);
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_TRUE(h->JournalHas("SagaMap:LevelPlayedThroughLevelButton:Level_5"));
    EXPECT_EQ(GameManager::gm->levelManager->level, 4);
    EXPECT_TRUE(LevelMenuManager::instance->isCustomLevel);
    EXPECT_EQ(SaveManager::LoadInt(LevelManager::KEY_LEVEL, -1), 5);
}

TEST(SagaMapScene, TheStarsThatReachTheRequirementOpenTheLockAndUnfurlTheBridge) {
    Install install(3, {3, 3, 3});  // level index 2 just cleared with 3 stars after 1: 7 -> 9
    auto h = install.Launch();      // the program's first home screen shows no reward
    SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 2);
    SaveManager::SaveInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, 1);
    SaveManager::SaveInt(sagamap::KEY_LATEST_UNLOCKED_NODE, 3);
    GameManager::gm->RestartGameForCustomLevel();
    ASSERT_TRUE(h->RunUntil([] { return Map() && Map()->IsGrantingStars(); }, 10));
    EXPECT_EQ(IslandNodes(), (std::vector<int>{3, 5})) << "the second island already stands";
    SagaMap3DIslandLock* lock = Map()->Islands()[0]->GetIslandLock();
    std::vector<std::string> counts;
    bool playHidden = true, heldPlay = true;
    ASSERT_TRUE(h->RunUntil([&] {
        if (lock->IsShown() && (counts.empty() || counts.back() != lock->_starsText->text()))
            counts.push_back(lock->_starsText->text());
        playHidden = playHidden && (!Map()->IsGrantingStars() || !h->Shown(kPlay));
        heldPlay = heldPlay && !GameManager::gm->canStartGameplay;
        return !Map()->IsGrantingStars();
    }, 20));
    EXPECT_EQ(counts, (std::vector<std::string>{"7/9", "8/9", "9/9"})) << "each star lands in the lock";
    EXPECT_FALSE(lock->IsShown()) << "the lock dissolved";
    EXPECT_TRUE(lock->BridgeShown());
    EXPECT_TRUE(playHidden);
    EXPECT_TRUE(heldPlay);
    EXPECT_TRUE(h->Shown(kPlay));
    EXPECT_EQ(Map()->_allNodes[2]->LitStars(), 3);
    EXPECT_EQ(SaveManager::LoadInt(sagamap::KEY_ACTIVE_LOCK_INDEX, -1), 2);
    EXPECT_EQ(SaveManager::LoadInt(sagamap::KEY_LATEST_UNLOCKED_NODE, -1), 4);
    EXPECT_EQ(Map()->_allNodes[3]->StateName(), std::string("available")) << "the bonus node opened";
    EXPECT_GT(Map()->_allNodes[2]->_nodeReferences->_nodeLink->ActiveFill(), 0.99f);

    // Played again without beating its stars, the level brings no reward.
    SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, 2);
    SaveManager::SaveInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, 3);
    GameManager::gm->RestartGameForCustomLevel();
    ASSERT_TRUE(Install::Reloaded(*h));
    EXPECT_FALSE(Map()->IsMapActive());
    EXPECT_FALSE(Map()->IsGrantingStars());
}

TEST(SagaMapScene, TheBotPlaysOnFromAMapThatOpenedByItself) {
    Install install(2, {3, 3});
    install.Save([] { SaveManager::SaveBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, true); });
    auto h = install.Launch(/*autoplay=*/true);
    ASSERT_TRUE(h->RunUntil([] { return Map() && Map()->IsMapActive(); }, 30));
    ASSERT_TRUE(h->RunUntil([] { return !Map() || !Map()->IsMapActive(); }, 10));
    EXPECT_TRUE(h->JournalHas("SagaMap:LevelPlayedThroughPlayButton:Level_3"));
    ASSERT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->started; }, 20)) << "and plays on";
    EXPECT_EQ(GameManager::gm->levelManager->level, 2);
    EXPECT_FALSE(LevelMenuManager::instance->isCustomLevel);
}

}  // namespace
}  // namespace sh::game
