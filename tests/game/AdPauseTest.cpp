// A full-screen ad holds the game: game time stops and the music pauses while it shows, and
// both come back however the ad ends. A reward that arrives after play ended adds no time.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "game/core/FullScreenAdPause.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

// A level whose hole starts on an hourglass, with one far-off weapon; rewarded ads of
// `seconds` that end with `outcome`.
struct HourglassLevel {
    HourglassLevel(service::AdOutcome outcome, double seconds) {
        dir.CopyContent({"weapons", "tables", "ui"});
        for (const char* n : {"0", "1"})
            dir.Write(std::string("levelPatterns/Level_") + n + ".json",
                      "{\"ground\":{\"shape\":\"rect\",\"size\":[12,20]},\"holeStart\":[0,0],"
                      "\"weapons\":[{\"kind\":0,\"at\":[4,8]}],"
                      "\"pickups\":[{\"type\":\"hourglass\",\"at\":[0,0]}]}");
        options.contentRoot = dir.Path();
        options.testLevel = 1;
        auto& rewarded = options.service.ad(AdKind::Rewarded);
        rewarded.duration = seconds;
        rewarded.outcome = outcome;
        options.service.remoteVariables["B_HOURGLASS"] = true;
        options.boot = true;  // the test settings are made in the boot scene
    }
    ScratchDir dir;
    HarnessOptions options;
};

// A silent engine behind the whole-run audio manager, so the music's pause can be read.
struct Music {
    explicit Music(GameHarness& h) : engine(AudioEngine::Create(false)) {
        GameObject* go = h.world().Create("TestAudio");
        go->SetActive(false);
        go->AddComponent<AudioManager>()->audioEngine = engine.get();
        go->SetActive(true);
        engine->PlayMusic(MakeClip("loop", 22050, 1, std::vector<int16_t>(22050)));
    }
    std::unique_ptr<AudioEngine> engine;
};

void StartPlay(GameHarness& h) {
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
    h.AnswerBossLevelClaim(false);
    h.Tap(0.5f, 0.3f);
    ASSERT_TRUE(GameManager::gm->started);
}

// Frames until the ad holds the game (its show starts when the hole takes the hourglass).
void RunUntilAdOpens(GameHarness& h) {
    ASSERT_TRUE(h.RunUntil([] { return FullScreenAdPause::IsPaused(); }, 3));
}

TEST(AdPause, FortySecondRewardedAdLeavesTheTimerAndAddsTheRewardOnce) {
    HourglassLevel level(service::AdOutcome::Rewarded, 40);
    GameHarness h(level.options);
    Music music(h);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    RunUntilAdOpens(h);
    const float timeAtShow = gm->time;
    const double gameClock = h.GameTime();
    EXPECT_TRUE(music.engine->IsMusicPaused());
    // 40 s of real time while the ad shows.
    for (int i = 0; i < 40 * 60 - 30; ++i) h.Frame();
    EXPECT_TRUE(FullScreenAdPause::IsPaused());
    EXPECT_FLOAT_EQ(gm->time, timeAtShow);
    EXPECT_NEAR(h.GameTime(), gameClock, 1e-9);
    for (int i = 0; i < 90 && FullScreenAdPause::IsPaused(); ++i) h.Frame();
    ASSERT_FALSE(FullScreenAdPause::IsPaused());
    EXPECT_DOUBLE_EQ(h.world().clock().TimeScale(), 1);
    EXPECT_FALSE(music.engine->IsMusicPaused());
    EXPECT_FLOAT_EQ(gm->time, timeAtShow + 15);
    EXPECT_TRUE(h.JournalHas("HourglassEaten:Level_2:Attempt_1"));
    // The timer runs on from there, once a second.
    h.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(gm->time, timeAtShow + 15 - 2);
    EXPECT_FALSE(gm->gameOver);
}

TEST(AdPause, TimeAndMusicComeBackWhenTheAdIsSkippedOrFails) {
    for (service::AdOutcome outcome : {service::AdOutcome::Skipped, service::AdOutcome::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        HourglassLevel level(outcome, 5);
        GameHarness h(level.options);
        Music music(h);
        StartPlay(h);
        GameManager* gm = GameManager::gm;
        if (outcome == service::AdOutcome::Skipped) RunUntilAdOpens(h);
        const float before = gm->time;
        for (int i = 0; i < 6 * 60; ++i) h.Frame();
        EXPECT_FALSE(FullScreenAdPause::IsPaused());
        EXPECT_DOUBLE_EQ(h.world().clock().TimeScale(), 1);
        EXPECT_FALSE(music.engine->IsMusicPaused());
        EXPECT_LE(gm->time, before);  // no reward, no extra seconds
        EXPECT_FALSE(h.JournalHas("HourglassEaten"));
    }
}

TEST(AdPause, RewardAfterPlayEndedAddsNoTimeButIsReported) {
    HourglassLevel level(service::AdOutcome::Rewarded, 3);
    GameHarness h(level.options);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    RunUntilAdOpens(h);
    gm->GameOver(true);  // play ends as the ad opens, as the Space shortcut ends it
    gm->CancelInvoke("UpdateTimer");
    const float atEnd = gm->time;
    for (int i = 0; i < 4 * 60; ++i) h.Frame();
    EXPECT_FALSE(FullScreenAdPause::IsPaused());
    EXPECT_TRUE(h.JournalHas("HourglassEaten:Level_2:Attempt_"));
    EXPECT_FLOAT_EQ(gm->time, atEnd);
}

}  // namespace
}  // namespace sh::game
