// The boss-level claim played headless: an ordinary level opens the panel over the start
// screen, a tap on it never starts play, the decline shows only after its delay, the video
// makes the level a boss level, and the answer holds for that level through a restart
// without asking again; with no video to show the claim grants nothing.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/bossclaim/BossLevelClaim.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kPanel = "Canvas/BossLevelClaimPanel";
constexpr const char* kClaim = "Canvas/BossLevelClaimPanel/Popup/ClaimButton";
constexpr const char* kNoThanks = "Canvas/BossLevelClaimPanel/Popup/NoThanksButton";

struct Content {
    Content() {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "lang"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, {{0, {3, 6}}}));
    }
    HarnessOptions Options(int level) const {
        HarnessOptions o;
        o.contentRoot = dir.Path();
        if (level >= 0) o.testLevel = level;
        return o;
    }
    ScratchDir dir;
};

// Restarts the level and waits for the reloaded scene's start screen.
bool Restart(GameHarness& h) {
    const uint64_t before = GameManager::gm->gameObject()->id();
    GameManager::gm->RestartGame();
    return h.RunUntil([before] {
        return GameManager::gm && GameManager::gm->gameObject()->id() != before && GameManager::gm->canStartGameplay;
    }, 5);
}

bool PanelOpen(GameHarness& h) {
    GameObject* panel = h.world().Find(kPanel);
    return panel && panel->activeInHierarchy();
}

void WaitForStartScreen(GameHarness& h) {
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
}

TEST(BossLevelClaim, TheAnswerHoldsForTheLevelThroughARestart) {
    struct Case {
        const char* name;
        bool claim;
    };
    for (const Case& c : {Case{"claimed", true}, Case{"declined", false}}) {
        SCOPED_TRACE(c.name);
        Content content;
        GameHarness h(content.Options(2));
        WaitForStartScreen(h);
        GameManager* gm = GameManager::gm;
        ASSERT_TRUE(PanelOpen(h));
        EXPECT_FALSE(gm->isBossLevel);
        EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_CURRENT_BOSS_LEVEL, -1), 2);
        EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, -1), 0);
        // A press on the dimmed screen around the card does not start play.
        h.Tap(0.5f, 0.04f);
        h.Frames(3);
        EXPECT_FALSE(gm->started);
        // The decline shows only after the delay.
        EXPECT_FALSE(h.TapElement(kNoThanks));
        h.RunSeconds(gm->noThanksDelay + 0.3);
        if (c.claim) {
            ASSERT_TRUE(h.TapElement(kClaim));
        } else {
            ASSERT_TRUE(h.TapElement(kNoThanks));
        }
        ASSERT_TRUE(h.RunUntil([&h] { return !PanelOpen(h); }, 2));
        EXPECT_EQ(gm->isBossLevel, c.claim);
        EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, -1), c.claim ? 1 : 0);
        EXPECT_EQ(h.JournalHas("BossLevelClaim"), c.claim);
        EXPECT_FALSE(gm->started);

        // The same level again: the saved answer, no panel.
        ASSERT_TRUE(Restart(h));
        h.Frames(5);
        EXPECT_FALSE(PanelOpen(h));
        EXPECT_STREQ(BossLevelClaim::instance->Answer(), "unasked");
        EXPECT_EQ(GameManager::gm->isBossLevel, c.claim);
        h.Tap(0.5f, 0.3f);
        h.Frames(2);
        EXPECT_TRUE(GameManager::gm->started);
    }
}

TEST(BossLevelClaim, AnAnswerForAnotherLevelIsAskedAgain) {
    Content content;
    GameHarness h(content.Options(2));
    WaitForStartScreen(h);
    h.RunSeconds(GameManager::gm->noThanksDelay + 0.3);
    ASSERT_TRUE(h.TapElement(kClaim));
    ASSERT_TRUE(h.RunUntil([&h] { return !PanelOpen(h); }, 2));
    // The saved answer belongs to another level index: this one is asked afresh.
    SaveManager::SaveInt(GameManager::KEY_CURRENT_BOSS_LEVEL, 1);
    ASSERT_TRUE(Restart(h));
    EXPECT_TRUE(PanelOpen(h));
    EXPECT_FALSE(GameManager::gm->isBossLevel);
    EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_CURRENT_BOSS_LEVEL, -1), 2);
    EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, -1), 0);
}

TEST(BossLevelClaim, WithoutAVideoTheClaimGrantsNothing) {
    Content content;
    HarnessOptions o = content.Options(2);
    o.service.ad(AdKind::Rewarded).fill = false;
    GameHarness h(o);
    WaitForStartScreen(h);
    ASSERT_TRUE(PanelOpen(h));
    ASSERT_TRUE(h.TapElement(kClaim));
    h.RunSeconds(1);
    EXPECT_TRUE(PanelOpen(h));
    EXPECT_FALSE(GameManager::gm->isBossLevel);
    EXPECT_EQ(SaveManager::LoadInt(GameManager::KEY_BOSS_LEVEL_ACTIVE, -1), 0);
    // The player can still decline and play the runner.
    h.RunSeconds(1);
    ASSERT_TRUE(h.TapElement(kNoThanks));
    ASSERT_TRUE(h.RunUntil([&h] { return !PanelOpen(h); }, 2));
    EXPECT_FALSE(GameManager::gm->isBossLevel);
}

TEST(BossLevelClaim, TheTutorialLevelIsABossLevelWithoutAsking) {
    Content content;
    GameHarness h(content.Options(-1));  // a fresh install opens on the tutorial level
    WaitForStartScreen(h);
    ASSERT_TRUE(GameManager::gm->isLevel0);
    h.Frames(5);
    EXPECT_FALSE(PanelOpen(h));
    EXPECT_TRUE(GameManager::gm->isBossLevel);
}

}  // namespace
}  // namespace sh::game
