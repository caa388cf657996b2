// The runner played headless: a run short of power stops where its outcome put it, throws
// its last volley and opens the lose screen; a winning run crosses every gate, takes the last
// gate's multiplier to the win screen and clears the best score; a layout without enemies
// still runs.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextMesh.h"
#include "engine/visual/Ragdoll.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/finish/FinishSequence.h"
#include "engine/ui/Graphic.h"
#include "game/economy/CurrencyManager.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/hole/PlayerController.h"
#include "game/runner/EOLManager.h"
#include "game/runner/PlayerStickman.h"
#include "game/runner/RunnerParts.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

class TrackRun {
public:
    TrackRun(std::vector<std::pair<int, std::pair<float, float>>> weapons, bool withEnemies = true, int level = 2,
             service::RemoteValues remote = {}, Renderer* renderer = nullptr) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner"});
        if (!withEnemies) dir.Write("runner/track.json", R"({"sectionLength": 40, "pathStart": 20})");
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 5; ++i) dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, weapons));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = level;
        o.renderer = renderer;  // with a renderer the track, gates and figures get their meshes
        if (!remote.empty()) {
            o.boot = true;  // remote settings reach the test settings through the boot scene
            o.service.remoteVariables = remote;
        }
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        EXPECT_TRUE(h->AnswerBossLevelClaim(false));  // an unclaimed boss level runs instead
        EXPECT_FALSE(GameManager::gm->isBossLevel);
        h->Tap(0.5f, 0.3f);
    }
    // Runs to the end state (the run starts by itself when nobody presses).
    void ToTheEnd() {
        ASSERT_TRUE(h->RunUntil([] { return FinishSequence::instance && FinishSequence::instance->endScreenShown; }, 90));
    }
    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
};

EndScreen* EndState() {
    return dynamic_cast<EndScreen*>(FinishSequence::instance->endScreen);
}

TEST(RunnerRun, ShortOfPowerStopsWhereTheOutcomePutIt) {
    LogCapture log;
    // A bullet under the hole, the rest far off: a little power, far from the goal.
    TrackRun r({{0, {0, 0}}, {5, {4, 8}}, {6, {-4, 8}}, {10, {4, -8}}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(r.h->RunUntil([gm] { return gm->pc->totalPower > 0; }, 5));
    gm->time = 0;
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "running"; }, 30));
    EOLManager* eol = EOLManager::instance;
    PlayerStickman* runner = eol->_playerStickman;
    EXPECT_FALSE(runner->shouldPlayerWin);
    EXPECT_EQ(eol->targetMultValue, 0);
    EXPECT_FLOAT_EQ(runner->finalTarget, -2);  // the start, less the offset
    EXPECT_FALSE(eol->enemies.empty());
    r.ToTheEnd();
    EXPECT_TRUE(log.Contains("Time up! Finish all weapons"));
    EXPECT_EQ(eol->state, "lost");
    EXPECT_FALSE(gm->isWin);
    EXPECT_FALSE(EndState()->bannerValues().isWin);
    ASSERT_TRUE(r.h->RunUntil([] { return EndState()->stage() != "opening"; }, 2));
    EXPECT_EQ(EndState()->bannerText->text(), "TRY AGAIN!");
    // The retry variant credits the plain coins on its own, with no button press.
    const int64_t before = gm->coinManager->GetTotalCurrencyOwned();
    const int64_t paid = EndState()->bannerValues().coins;
    ASSERT_GT(paid, 0);
    EXPECT_TRUE(r.h->RunUntil([gm, before] { return gm->coinManager->GetTotalCurrencyOwned() > before; }, 4))
        << "coins fly in with no press";
    EXPECT_EQ(SaveManager::LoadInt("BestScore", -1), 0);
    EXPECT_TRUE(r.h->JournalHas("Rank:3:False:Bullet"));
    EXPECT_FALSE(r.h->JournalHas("Runner_Levels:Duration"));  // not on the losing path
}

TEST(RunnerRun, AWinnerCrossesEveryGateAndTakesTheLastOne) {
    TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(r.h->RunUntil([gm] { return gm->gameOver; }, 40));
    SaveManager::SaveInt("BestScore", 4);
    // The enemies hit fall as ragdolls: bodies made when hit, gone with the fallen figure;
    // the ones still standing have none.
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->_playerStickman->kills > 0; }, 60));
    r.h->Frames(3);
    int falling = 0, standingWithBodies = 0;
    std::vector<Vec3> start;
    std::vector<Ragdoll*> rags;
    for (Ragdoll* rag : r.h->world().FindObjectsOfType<Ragdoll>()) {
        const bool fallen = rag->transform()->parent() && rag->transform()->parent()->parent() == nullptr;
        if (fallen && rag->IsRagdoll()) {
            ++falling;
            rags.push_back(rag);
            start.push_back(rag->PartTransform(0)->position());
        } else if (rag->IsBuilt()) {
            ++standingWithBodies;
        }
    }
    EXPECT_GT(falling, 0);
    EXPECT_EQ(standingWithBodies, 0);
    r.h->RunSeconds(0.5);
    for (size_t i = 0; i < rags.size(); ++i) {
        EXPECT_GT((rags[i]->PartTransform(0)->position() - start[i]).Length(), 0.5f) << "knocked away";
        // It falls in one piece: every limb stays at its joint.
        for (size_t part = 1; part < rags[i]->PartCount(); ++part)
            EXPECT_LT((rags[i]->PartTransform(part)->position() - rags[i]->PartTransform(0)->position()).Length(), 1.2f)
                << rags[i]->PartTransform(part)->gameObject()->name();
    }
    r.ToTheEnd();
    EOLManager* eol = EOLManager::instance;
    PlayerStickman* runner = eol->_playerStickman;
    EXPECT_TRUE(runner->shouldPlayerWin);
    ASSERT_FALSE(eol->allMultipliers.empty());
    for (Multiplier* g : eol->allMultipliers) EXPECT_TRUE(g->isUsed);
    EXPECT_FLOAT_EQ(runner->multiplierValue, eol->allMultipliers.back()->multiplierValue);
    EXPECT_TRUE(gm->isWin);
    EXPECT_NEAR(EndState()->bannerValues().multiplier, gm->percentCompleted, 1e-5);
    EXPECT_EQ(SaveManager::LoadInt("BestScore", 0), -1);
    EXPECT_GT(runner->kills, 0);
    EXPECT_GT(runner->projectiles, 0);
    EXPECT_TRUE(r.h->JournalHas("Runner_Levels:Duration:3"));
    EXPECT_TRUE(r.h->JournalHas("Runner_Levels:Reached:2"));

    // The reward multiplier: a claim stops the hand; the video's reward pays the multiplied
    // coins once, even reported twice and with the decline still pressed.
    EndScreen* end = EndState();
    ASSERT_TRUE(r.h->RunUntil([end] { return end->rewardMultiplier->Started(); }, 20));
    RewardMultiplier* m = end->rewardMultiplier;
    const int64_t base = end->bannerValues().coins;
    m->ClaimClicked();
    gm->RVSuccessCallback();
    gm->RVSuccessCallback();
    m->NoThanksClicked();
    EXPECT_TRUE(m->Paid());
    EXPECT_TRUE(r.h->JournalHas("Multiplier")) << "paid through the claim, base " << base;
    EXPECT_FALSE(r.h->JournalHas("Basic"));
}

TEST(RunnerRun, NothingTheRunnerHasPassedStaysBetweenItAndTheCamera) {
    // The camera rides behind the runner: a crossed gate, a fallen enemy or one passed by unhit
    // left there would fill the bottom of the view. Whatever is drawn at half its size or more stays
    // ahead of the runner, or at most a step behind it.
    NullRenderer renderer;
    TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, true, 2, {}, &renderer);
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "running"; }, 90));
    EOLManager* eol = EOLManager::instance;
    Transform* runner = eol->_playerStickman->transform();
    World& w = r.h->world();
    int fallenSeen = 0, standingSeen = 0, crossedSeen = 0;
    std::string worst;
    auto check = [&](Transform* t, const char* what) {
        if (!t->gameObject()->activeInHierarchy() || t->lossyScale().x < 0.5f) return;
        const float behind = runner->position().z - t->position().z;
        if (behind > 1.0f && worst.empty())
            worst = std::string(what) + " drawn " + std::to_string(behind) + " behind the runner at z " +
                    std::to_string(runner->localPosition().z);
    };
    while (eol->state == "running" && r.h->GameTime() < 200) {
        r.h->Frame();
        for (Multiplier* g : eol->allMultipliers) {
            if (!g->isUsed) continue;
            ++crossedSeen;
            for (MeshRenderer* m : g->_renderers) check(m->transform(), "a crossed gate's glass");
            for (TextMesh* t : g->multiplierTexts) check(t->transform(), "a crossed gate's label");
        }
        for (MeshRenderer* m : w.FindObjectsOfType<MeshRenderer>()) {
            // A fallen figure lies on its own; a standing one is under its enemy.
            Transform* root = m->transform();
            bool standing = false;
            for (; root->parent(); root = root->parent()) standing = standing || root->gameObject()->GetComponent<EnemyStickman>();
            if (standing) {
                ++standingSeen;
                check(m->transform(), "an enemy left standing");
            } else if (root->gameObject()->name() == "BreakVfx") {
                ++fallenSeen;
                check(m->transform(), "a fallen enemy");
            }
        }
    }
    EXPECT_EQ(eol->state, "finish");
    EXPECT_GT(crossedSeen, 0);
    EXPECT_GT(fallenSeen, 0);
    EXPECT_GT(standingSeen, 0);
    EXPECT_EQ(worst, "");
}

TEST(RunnerRun, ALayoutWithoutEnemiesStillRuns) {
    LogCapture log;
    TrackRun r({{0, {0, 0}}}, false);
    ASSERT_TRUE(r.h->RunUntil([] { return GameManager::gm->gameOver; }, 40));
    r.ToTheEnd();
    EXPECT_TRUE(EOLManager::instance->enemies.empty());
    EXPECT_TRUE(log.Contains("has no enemy set"));
}

TEST(RunnerRun, TheCameraDivesThroughTheHoleAndLooksDownTheTrackWhenAsked) {
    for (const bool backward : {true, false}) {
        SCOPED_TRACE(backward ? "backward camera" : "no backward camera");
        TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}}, true, 2, service::RemoteValues{{"B_EOL_BACKWARD_CAMERA", backward}});
        ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "transition"; }, 60));
        EOLManager* eol = EOLManager::instance;
        CameraComponent* cam = CameraComponent::Main(r.h->world());
        ASSERT_TRUE(cam);
        const double start = r.h->GameTime();
        const Vec3 hole = GameManager::gm->pc->transform()->position();
        // Into the hole: over it, looking straight down, with the hole's darkness coming up.
        r.h->RunSeconds(0.95);
        EXPECT_NEAR(cam->transform()->position().x, hole.x, 0.5f);
        EXPECT_NEAR(cam->transform()->position().z, hole.z, 0.5f);
        EXPECT_NEAR(cam->transform()->localEulerAngles().x, 90, 3);
        ASSERT_TRUE(eol->_holeCover);
        EXPECT_TRUE(eol->_holeCover->gameObject()->activeSelf());
        // Out above the track beneath the level.
        r.h->RunSeconds(0.1);
        EXPECT_EQ(cam->transform()->parent(), eol->_camParent);
        EXPECT_LT(cam->transform()->position().y, hole.y - 20) << "the track lies beneath the level";
        ASSERT_TRUE(r.h->RunUntil([eol] { return eol->state == "ready"; }, 10));
        const double took = r.h->GameTime() - start;
        // 1 + 0.1 + 0.4 + 0.5 s, and the 3.2 s look down the track and back when asked.
        EXPECT_NEAR(took, backward ? 5.2 : 2.0, 0.1);
        r.h->RunSeconds(0.6);
        EXPECT_EQ(cam->transform()->parent(), eol->_playerStickman->transform()) << "it rides with the runner";
        EXPECT_NEAR(cam->transform()->localPosition().z, eol->_transitionTarget->localPosition().z, 0.05f);
        EXPECT_FALSE(eol->_holeCover->gameObject()->activeSelf());
    }
}

TEST(RunnerRun, AWeaponUnlockedAtTheFinishIsClaimedWithAVideoOrDeclined) {
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "declined");
        // Level index 1 unlocks the grenade at its end.
        TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, true, 1,
                   service::RemoteValues{{"B_WEAPON_UNLOCK_RV", true}});
        World& w = r.h->world();
        auto shown = [&w](const char* path) {
            GameObject* o = w.Find(path);
            return o && o->activeInHierarchy();
        };
        ASSERT_TRUE(r.h->RunUntil([&] { return shown("Canvas/RunnerUnlock/WeaponRvButton"); }, 90));
        EXPECT_FALSE(shown("Canvas/RunnerUnlock/ClaimButton"));
        EXPECT_FALSE(shown("Canvas/RunnerUnlock/NoThanksButton")) << "the decline waits";
        EXPECT_FALSE(FinishSequence::instance->endScreenShown);
        // The video button pops in after a moment; until then it takes no press.
        ASSERT_TRUE(r.h->RunUntil(
            [&w] { return w.Find("Canvas/RunnerUnlock/WeaponRvButton")->transform()->localScale().x > 0.99f; }, 3));
        if (video) {
            ASSERT_TRUE(r.h->TapElement("Canvas/RunnerUnlock/WeaponRvButton"));
        } else {
            ASSERT_TRUE(r.h->RunUntil([&] { return shown("Canvas/RunnerUnlock/NoThanksButton"); }, 5));
            r.h->RunSeconds(0.3);
            ASSERT_TRUE(r.h->TapElement("Canvas/RunnerUnlock/NoThanksButton"));
        }
        ASSERT_TRUE(r.h->RunUntil([] { return FinishSequence::instance->endScreenShown; }, 5));
        EXPECT_TRUE(GameManager::gm->isWin);
        EXPECT_EQ(r.h->JournalHas("\"placement\":\"WeaponClaim\""), video);
    }
}

// From the finish to the next level: a weapon unlocked there is claimed, the end screen's
// plain coins taken, and the scene reloads.
void ThroughTheEndScreen(GameHarness& h) {
    World& w = h.world();
    auto shown = [&w](const char* path) {
        GameObject* o = w.Find(path);
        return o && o->activeInHierarchy() && o->transform()->localScale().x > 0.99f;
    };
    const char* claim = "Canvas/RunnerUnlock/ClaimButton";
    ASSERT_TRUE(h.RunUntil([&] { return FinishSequence::instance->endScreenShown || shown(claim); }, 90));
    if (!FinishSequence::instance->endScreenShown) {
        ASSERT_TRUE(h.TapElement(claim));
    }
    const char* decline = "Canvas/EndScreen/RewardMultiplier/NoThanksButton";
    ASSERT_TRUE(h.RunUntil([&] { return shown(decline); }, 30));
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(h.TapElement(decline));
    ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 30));
}

// With the skip test on, the finale's skip button stands beside the weapon buttons; a press
// ends the run where its outcome put it, and the end reports the skip.
TEST(RunnerRun, TheSkipButtonEndsTheRunAtOnce) {
    TrackRun r({{0, {0, 0}}, {5, {4, 8}}, {6, {-4, 8}}}, true, 2, service::RemoteValues{{"B_SKIP_EOL_BUTTON", true}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(r.h->RunUntil([gm] { return gm->pc->totalPower > 0; }, 5));
    gm->time = 0;
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "running"; }, 30));
    GameObject* skip = r.h->world().Find("Canvas/SkipButton");
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->activeInHierarchy());
    ASSERT_TRUE(r.h->TapElement("Canvas/SkipButton"));
    ASSERT_TRUE(r.h->RunUntil([] { return FinishSequence::instance->endScreenShown; }, 2)) << "no walk to the end";
    EXPECT_FALSE(skip->activeInHierarchy());
    EXPECT_FALSE(gm->isWin);
    EXPECT_TRUE(r.h->JournalHas("\"name\":\"EOL:SkipButtonUsed:Level_3:Attempt_1\",\"value\":1"));
}

// The wall of the best losing run stands on the track, but not on a replay from the level menu,
// and a replay's run leaves the record of the level on the frontier as it was (a win clears it).
TEST(RunnerRun, TheBestScoreWallStandsExceptOnAReplay) {
    // The frontier is level index 4 and the replay index 2 (index 1 would teach the upgrades).
    TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, true, 4,
               service::RemoteValues{{"B_STAR_SYSTEM", true}});
    SaveManager::SaveInt("Onboarding", 3);  // the upgrades were taught long ago
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        SaveManager::SaveInt("BestScore", 3);
        if (replay) SaveManager::SaveInt("CustomLevel", 2);
        GameManager::gm->RestartGame();
        // The reloaded scene's controller has not started play (it may reuse the old one's memory).
        ASSERT_TRUE(r.h->RunUntil([] { return GameManager::gm && !GameManager::gm->started; }, 5));
        ASSERT_TRUE(r.h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        if (replay) {
            // The menu asks which level; the player picks the older one, which reloads the scene.
            GameObject* menu = r.h->world().Find("Canvas/LevelMenuPanel");
            if (menu && menu->activeInHierarchy()) {
                ASSERT_TRUE(r.h->TapElement("Canvas/LevelMenuPanel/Popup/Scroll/Content/Level_3"));
                ASSERT_TRUE(r.h->RunUntil([] { return GameManager::gm && !GameManager::gm->canStartGameplay; }, 5));
                ASSERT_TRUE(r.h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
            }
        }
        r.h->AnswerBossLevelClaim(false);
        r.h->Tap(0.5f, 0.55f);  // clear of the level menu's button at the top
        ASSERT_TRUE(GameManager::gm->started);
        EXPECT_EQ(GameManager::gm->levelManager->IsCustomLevel(), replay);
        ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "running"; }, 40));
        EXPECT_EQ(EOLManager::instance->bestScoreWall->activeSelf(), !replay);
        EXPECT_TRUE(EOLManager::instance->_playerStickman->shouldPlayerWin);
        EXPECT_EQ(SaveManager::LoadInt("BestScore", 0), replay ? 3 : -1);
    }
}

// The track's diamond (level index 5: every fourth level from index 1) is worth its gems once:
// the pickup counts them and the end's flight pays them.
TEST(RunnerRun, TheDiamondsGemsArePaidOnce) {
    TrackRun r({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, true, 5);
    GameManager* gm = GameManager::gm;
    const int64_t before = gm->diamondManager->GetTotalCurrencyOwned();
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "running"; }, 60));
    EXPECT_TRUE(EOLManager::instance->canShowDiamond);
    ASSERT_TRUE(r.h->RunUntil([] { return EOLManager::instance->_playerStickman->gemsCollected > 0; }, 60));
    EXPECT_EQ(EOLManager::instance->_playerStickman->gemsCollected, gm->gemsReward);
    ThroughTheEndScreen(*r.h);
    EXPECT_EQ(SaveManager::LoadString("GemsOwned", ""), std::to_string(before + 2));
}

}  // namespace
}  // namespace sh::game
