// The boss fight played headless: the shipped bosses load, a fight with nothing swallowed
// ends at the first check with the kick, a winner's presses drain the boss's health until it
// topples and is swallowed, and the end state opens once whatever ends the fight.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/Ragdoll.h"
#include "game/boss/BossBattle.h"
#include "game/boss/BossModel.h"
#include "game/boss/BossReferences.h"
#include "game/boss/HomingParticle.h"
#include "engine/visual/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/finish/WeaponPanel.h"
#include "game/hole/PlayerController.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

TEST(BossContent, EveryShippedBossHasItsClipsBodiesAndAimPoints) {
    // The shipped content is read straight from the source tree, not from a scratch copy, so a
    // broken boss file fails here.
    Resources::SetRoot(std::string(SINKHOLE_SOURCE_DIR) + "/content");
    std::vector<std::string> paths;
    for (int k = 0; k < 13; ++k) paths.push_back("BossGiant/Boss_" + std::to_string(k));
    paths.push_back("BossGiant/Default");
    std::set<size_t> shapes;
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        auto d = LoadBossDesc(p);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->references);
        for (const char* clip : {"Land", "Idle", "Walk", "Hit", "Kick", "Die"}) EXPECT_TRUE(d->clips.count(clip)) << clip;
        // Each ragdoll part must name a bone that the skeleton can reach by a path.
        for (const BossRagdollPart& r : d->ragdoll) EXPECT_FALSE(d->PathOf(r.bone).empty()) << r.bone;
        EXPECT_FALSE(d->targets.empty());
        // The outline: the skeleton's proportions and the props on each bone.
        std::string outline;
        // Positions are scaled by 20 and cut to whole numbers, so tiny shifts mostly don't count
        // as a new outline: 0.52 and 0.54 both become 10.
        for (const BossBone& b : d->bones)
            outline += std::to_string(static_cast<int>(b.at.x * 20)) + "," + std::to_string(static_cast<int>(b.at.y * 20)) + ";";
        for (const auto& m : d->props) outline += m.bone + std::to_string(m.model.parts.size());
        // The summed radius and height of the body parts tell apart bosses that share a skeleton
        // and props.
        float bulk = 0;
        for (const auto& m : d->parts)
            for (const ModelPart& part : m.model.parts) bulk += part.radius + part.height;
        outline += std::to_string(static_cast<int>(bulk * 100));
        // Hashes are enough here: a collision could only make the set smaller and fail the test,
        // never hide two equal outlines.
        shapes.insert(std::hash<std::string>{}(outline));
    }
    EXPECT_EQ(shapes.size(), 14u) << "every boss has its own outline";
}

TEST(BossContent, ATemplateWithoutReferencesIsNoFighter) {
    LogCapture log;
    // A skeleton alone is enough to parse, and only the references flag stays false. Without any
    // bones, parsing itself fails.
    auto d = ParseBossDesc(R"({"template":{"name":"Dummy","skeleton":[{"name":"Hips","parent":"","at":[0,1,0]}]}})",
                           "test");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->references);
    EXPECT_FALSE(ParseBossDesc(R"({"template":{"name":"NoBones"}})", "test"));
    EXPECT_FALSE(ParseBossDesc("not json", "test"));
}

// Holds one running game for a fight test. The constructor writes the level files, starts the game
// and, unless the bot plays, accepts the boss fight and taps once to begin, so a test starts with
// the level under way.
class Fight {
public:
    // Each weapon is an index followed by its position in the layout. Checks in here use EXPECT,
    // since the ASSERT macros return from the function and can't be used in a constructor.
    explicit Fight(std::vector<std::pair<int, std::pair<float, float>>> weapons, bool bot = false,
                   service::RemoteValues remote = {}, int level = 2) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        // The same weapons go into levels 1 to 5, which covers the level numbers 2 and 5 that the
        // tests pass.
        for (int i = 1; i <= 5; ++i) dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, weapons));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = level;
        o.autoplay = bot;
        if (!remote.empty()) {
            o.boot = true;  // remote settings reach the test settings through the boot scene
            o.service.remoteVariables = remote;
        }
        h = std::make_unique<GameHarness>(o);
        // Waiting for canStartGameplay comes before the claim and the tap, which need a level that
        // is ready to start.
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        if (!bot) {
            EXPECT_TRUE(h->AnswerBossLevelClaim(true));  // the boss fight, for a video
            h->Tap(0.5f, 0.3f);
        }
    }
    // Declared before h, so that the game is destroyed first, while its content directory still
    // exists.
    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
};

// Gives null when there is no finish sequence, no end screen yet, or an end screen of another
// type, so tests assert it or wait for endScreenShown before using it.
EndScreen* EndState() {
    return FinishSequence::instance ? dynamic_cast<EndScreen*>(FinishSequence::instance->endScreen) : nullptr;
}

TEST(BossFight, NothingSwallowedEndsAtTheFirstCheckWithTheKick) {
    Fight f({{0, {4, 8}}, {1, {-4, 8}}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(gm->isBossLevel);
    gm->time = 0;  // out of time with nothing eaten
    // The kick must come without any input: the test neither moves the hole nor presses a button
    // from here on.
    ASSERT_TRUE(f.h->RunUntil([] { return BossBattle::instance && BossBattle::instance->state == "kicked"; }, 20));
    BossBattle* b = BossBattle::instance;
    EXPECT_FALSE(b->_hasFightStarted);  // no press was ever possible
    EXPECT_FALSE(b->_hasBossDied);
    ASSERT_TRUE(f.h->RunUntil([] { return FinishSequence::instance->endScreenShown; }, 10));
    EXPECT_FALSE(gm->isWin);
    ASSERT_TRUE(EndState());
    EXPECT_FALSE(EndState()->bannerValues().isWin);
    EXPECT_EQ(EndState()->bannerValues().damagePercent, 0);
    // The journal counts levels from one, so test level 2 appears as Level:3.
    EXPECT_TRUE(f.h->JournalHas("Level:3_Attempt:1"));
    EXPECT_TRUE(f.h->JournalHas("\"op\":\"level_failed\""));
}

TEST(BossFight, AWinnerDrainsTheBossAndSeesItSwallowed) {
    // Bullets right under the hole: everything is swallowed and the power wins.
    Fight f({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(f.h->RunUntil([gm] { return gm->gameOver; }, 45));
    ASSERT_TRUE(f.h->RunUntil([] { return BossBattle::instance && BossBattle::instance->state != "idle"; }, 5));
    BossBattle* b = BossBattle::instance;
    WeaponPanel* panel = FinishSequence::instance->weaponsPanel;
    // A press while the boss is landing does nothing.
    b->FireWeapon(0);
    EXPECT_FALSE(b->_hasFightStarted);
    // Presses count only once _canInteract is set, so the health is read and the button held after
    // this wait.
    ASSERT_TRUE(f.h->RunUntil([b] { return b->_canInteract; }, 10));
    ASSERT_TRUE(b->shouldPlayerWin);
    const float full = b->_currentHp;
    ASSERT_GT(full, 0);
    EXPECT_TRUE(panel->weaponButtons[0]->interactable);
    // Hold the bullets' button through the input path a finger takes.
    Vec2 p;
    ASSERT_TRUE(UiSystem::NormalisedCenterOf(panel->weaponButtons[0]->gameObject(), p));
    // The pointer stays down until FeedPointerUp, so the weapon keeps being held through the
    // health checks below.
    Input::FeedPointerDown(p);
    f.h->Frames(2);
    EXPECT_TRUE(b->_hasFightStarted);
    EXPECT_GT(b->projectilesFired, 0);
    // Two frames after the press shots are out but the health is untouched. Only after another
    // second must it have dropped.
    EXPECT_FLOAT_EQ(b->_currentHp, full);  // the damage lands a moment later
    f.h->RunSeconds(1.0);
    EXPECT_LT(b->_currentHp, full);
    Input::FeedPointerUp();
    ASSERT_TRUE(f.h->RunUntil([b] { return b->_hasBossDied; }, 20));
    // Skip hasn't been called yet, so its journal entry must still be absent.
    EXPECT_TRUE(f.h->JournalHas("EOL:SkipButtonUsed") == false);
    ASSERT_TRUE(b->_bossRefs);
    ASSERT_TRUE(b->_bossRefs->_bossRbs);
    EXPECT_TRUE(b->_bossRefs->_bossRbs->IsRagdoll());
    // Skip pressed as the boss dies takes the short way to the same end: one end state.
    b->Skip();
    b->Skip();
    // The way on leads either straight to the end screen or through the weapon unlock panel first,
    // and the test accepts both.
    ASSERT_TRUE(f.h->RunUntil([] {
        return FinishSequence::instance->endScreenShown ||
               BossBattle::instance->_weaponUnlockedPanel->activeSelf();
    }, 10));
    if (b->_weaponUnlockedPanel->activeSelf()) {
        f.h->RunSeconds(0.6);
        // Claim is pressed twice on purpose, like Skip above. The count of journal lines at the
        // end shows that neither repeat ends the level a second time.
        b->NewWeaponClaimClicked();
        b->NewWeaponClaimClicked();
    }
    ASSERT_TRUE(f.h->RunUntil([] { return FinishSequence::instance->endScreenShown; }, 5));
    f.h->RunSeconds(0.5);
    EXPECT_TRUE(gm->isWin);
    EXPECT_EQ(EndState()->bannerValues().damagePercent, 100);
    EXPECT_GT(EndState()->bannerValues().coins, 0);
    int ends = 0;
    // Each comparison adds 0 or 1. The closing quote is part of the search, so a longer value that
    // merely starts the same way, such as Attempt:10, isn't counted.
    for (const std::string& line : f.h->Journal()) ends += line.find("Level:3_Attempt:1\"") != std::string::npos;
    EXPECT_EQ(ends, 1);
}

TEST(BossFight, HomingShotsCurveOntoTheBossAndBurstThere) {
    // The remote value switches homing shots on. Passing any remote value also makes the game
    // start through the boot scene.
    Fight f({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, false,
            service::RemoteValues{{"B_CAN_USE_HOMING_PROJECTILES", true}});
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(f.h->RunUntil([gm] { return gm->gameOver; }, 45));
    ASSERT_TRUE(f.h->RunUntil([] { return BossBattle::instance && BossBattle::instance->_canInteract; }, 20));
    BossBattle* b = BossBattle::instance;
    HomingParticle* bullets = b->_weaponHomingParticles[0];
    ASSERT_TRUE(bullets);
    // Taken before the first shot, so the drop measured after the burst is the shots' own damage.
    const float full = b->_currentHp;
    b->FireWeapon(0);
    f.h->Frames(2);
    EXPECT_EQ(bullets->shots, 1) << "one homing shot per burst";
    // The shot's particles reach one of the boss's aim points and burst there.
    auto hits = [bullets] {
        // Adds up the collisions of all the weapon's particle systems, because the shot may come
        // from any spawner. Each system is expected to carry a collision component, as the result
        // is used without a null check.
        int n = 0;
        for (HomingParticleSpawner* s : bullets->_particleSpawners)
            for (ParticleSystem* ps : s->_particleSystems)
                n += ps->gameObject()->GetComponent<HomingParticleCollision>()->collided;
        return n;
    };
    ASSERT_TRUE(f.h->RunUntil([&hits] { return hits() > 0; }, 2));
    f.h->RunSeconds(0.5);
    EXPECT_LT(b->_currentHp, full) << "the burst's damage lands as with trails";
    // No press follows this release, and the boss must still die within the limit.
    b->OnWeaponUp();
    ASSERT_TRUE(f.h->RunUntil([b] { return b->_hasBossDied; }, 20));
}

TEST(BossFight, TheBotPlaysTheFightAndCollects) {
    // With the bot on, the constructor neither claims the fight nor taps, so what happens from
    // here is the bot's doing.
    Fight f({{0, {0, 0}}, {0, {0.2f, 0}}, {1, {0, 0.25f}}}, true);
    ASSERT_TRUE(f.h->RunUntil([] { return FinishSequence::instance && FinishSequence::instance->endScreenShown; }, 60));
    // Read now, because the finish sequence belongs to this level and the bot is about to leave
    // it.
    const int64_t coins = FinishSequence::instance->coinsPaid;
    EXPECT_GT(coins, 0);
    GameManager* gm = GameManager::gm;
    // The old pointer serves only for comparison and is not followed. A null manager would count
    // as different too, so the next wait asks for a new one with its coin manager in place.
    ASSERT_TRUE(f.h->RunUntil([gm] { return GameManager::gm != gm; }, 20)) << "the bot collects and goes on";
    ASSERT_TRUE(f.h->RunUntil([] { return GameManager::gm && GameManager::gm->coinManager; }, 5));
    // The total may include coins from elsewhere, so the payment is only a lower bound.
    EXPECT_GE(GameManager::gm->coinManager->GetTotalCurrencyOwned(), coins);
}

// A won fight on a diamond level (level index 5: every fourth level from index 1) pays the
// diamond's gems with the level's coins.
TEST(BossFight, ADiamondLevelsWinPaysItsGems) {
    Fight f({{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}}, {0, {0, 0.15f}}}, false, {}, 5);
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(gm->isBossLevel);
    const int64_t before = gm->diamondManager->GetTotalCurrencyOwned();
    World& w = f.h->world();
    // An element counts as shown only when it is active and scaled to nearly full size, so the
    // test doesn't tap a popup that is still growing.
    auto shown = [&w](const char* path) {
        GameObject* o = w.Find(path);
        return o && o->activeInHierarchy() && o->transform()->localScale().x > 0.99f;
    };
    const char* claim = "Canvas/WeaponUnlockPanel/Popup/ClaimButton";
    // No weapon is fired by the test here; it only waits, with a generous limit, for the boss to
    // die.
    ASSERT_TRUE(f.h->RunUntil([] { return BossBattle::instance && BossBattle::instance->_hasBossDied; }, 90));
    BossBattle::instance->Skip();  // as the boss goes down: the same end, the diamond counted once
    ASSERT_TRUE(f.h->RunUntil([&] { return (FinishSequence::instance && FinishSequence::instance->endScreenShown) || shown(claim); }, 90));
    // If the weapon unlock panel came up first, it has to be claimed by a tap before the end
    // screen can follow.
    if (!FinishSequence::instance->endScreenShown) {
        ASSERT_TRUE(f.h->TapElement(claim));
    }
    ASSERT_TRUE(f.h->RunUntil([] { return FinishSequence::instance->endScreenShown; }, 10));
    EXPECT_TRUE(gm->isWin);
    EXPECT_EQ(EndState()->bannerValues().gems, gm->gemsReward);
    const char* decline = "Canvas/EndScreen/RewardMultiplier/NoThanksButton";
    ASSERT_TRUE(f.h->RunUntil([&] { return shown(decline); }, 30));
    ASSERT_TRUE(f.h->TapElement(decline));
    // A new manager means the next level has begun, so the saved total is read after the reward
    // has been settled.
    ASSERT_TRUE(f.h->RunUntil([gm] { return GameManager::gm != gm; }, 30));
    // The exact sum matters: with 3 gems before, the save must hold "5", and a diamond counted
    // twice would give "7". The empty default makes a missing entry fail as well.
    EXPECT_EQ(SaveManager::LoadString("GemsOwned", ""), std::to_string(before + 2));
}

}  // namespace
}  // namespace sh::game
