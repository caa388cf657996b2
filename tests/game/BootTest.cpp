// Boot and scene loading: the game scene opens as soon as the service is ready, or after the
// time-out in real time; restarts go through the transit scene once.

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/BootGame.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLoadingController.h"
#include "game/services/AudioManager.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

// A content tree with a single layout. The folder goes with this object, so tests declare it
// before the harness, whose destructor may still run frames on that content.
struct BootContent {
    BootContent() {
        dir.CopyContent({"weapons", "tables", "ui", "audio", "lang"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {2, 2}}}));
    }
    ScratchDir dir;
};

HarnessOptions BootOptions(const BootContent& c) {
    HarnessOptions o;
    o.contentRoot = c.dir.Path();
    o.boot = true;
    return o;
}

TEST(Boot, ServiceReadyInTheFirstFrameOpensTheGameAtOnce) {
    BootContent c;
    GameHarness h(BootOptions(c));
    h.Frame();  // boot scene built, its routine runs its first check
    BootGame* boot = h.world().FindObjectOfType<BootGame>();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->Ready());
    h.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_TRUE(h.JournalHas("\"FTUE:AfterLoading\""));
}

TEST(Boot, SavedSoundSwitchesHoldFromTheBootScenesFirstFrame) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        HarnessOptions o;  // the game's own content, with its music
        o.boot = true;
        GameHarness h(o);
        // Written after the harness has opened its save data but before any frame has run, so the
        // boot scene finds the values in its first frame.
        SaveManager::SaveInt("MusicStatus", musicOn ? 1 : 0);
        SaveManager::SaveInt("SoundStatus", 0);
        ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "Game"; }, 10));
        h.Frames(5);
        ASSERT_NE(AudioManager::instance, nullptr);
        ASSERT_NE(AudioManager::instance->audioEngine, nullptr);
        int music = 0;
        // The comparison adds 1 for a music record and 0 for other kinds.
        for (const PlayRecord& r : AudioManager::instance->audioEngine->Played()) music += r.kind == PlayKind::Music;
        EXPECT_EQ(music > 0, musicOn) << "no track starts, not even for a frame, with music off";
        EXPECT_FALSE(AudioManager::instance->_isSoundEnabled);
    }
}

TEST(Boot, ServiceNeverReadyTimesOutAfterFiveRealSecondsEvenWhenTimeIsFrozen) {
    BootContent c;
    HarnessOptions o = BootOptions(c);
    // With both delays emptied the service does not become ready, which leaves the time-out as the
    // way into the game.
    o.service.serviceReadyAfter.reset();
    o.service.remoteConfigReadyAfter.reset();
    GameHarness h(o);
    h.Frame();
    h.world().clock().SetTimeScale(0);
    // With the frame above this makes 291 frames of 1/60 s, just short of the five seconds.
    for (int i = 0; i < 290; ++i) h.Frame();  // 4.85 s of real time
    EXPECT_FALSE(h.JournalHas("\"FTUE:AfterLoading\""));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Boot");
    // 311 frames, about 5.18 s, are past the limit. The journal is checked while the time scale is
    // still 0, which shows that the wait runs on real time.
    for (int i = 0; i < 20; ++i) h.Frame();
    EXPECT_TRUE(h.JournalHas("\"FTUE:AfterLoading\""));
    EXPECT_TRUE(h.JournalHas("\"FTUE:BeforeLoading\""));
    h.world().clock().SetTimeScale(1);
    h.Frames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST(Boot, TwoRestartsReloadOnceAndLogOneError) {
    BootContent c;
    HarnessOptions o;
    o.contentRoot = c.dir.Path();
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
    // The counter runs on across scenes, so the test compares against its value before the
    // restarts.
    const int loads = SceneManager::LoadCount();
    LogCapture log;
    // Both calls come in the same frame, so the second one meets a loading that is already under
    // way.
    GameManager::gm->RestartGame();
    GameManager::gm->RestartGame();
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoadingController::IsLoading(); }, 5));
    EXPECT_EQ(SceneManager::LoadCount() - loads, 2);  // the transit scene, then the game once
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    int errors = 0;
    // The search resumes one character after a hit, so no occurrence is counted twice.
    for (size_t p = 0; (p = log.Text().find("A loading is already running", p)) != std::string::npos; ++p)
        ++errors;
    EXPECT_EQ(errors, 1);
    // The refused second call must not add an attempt.
    EXPECT_EQ(SaveManager::LoadInt("attempts", 0), 1);
    h.Frames(3);
    ASSERT_NE(GameManager::gm, nullptr);
    EXPECT_FALSE(GameManager::gm->started);
}

}  // namespace
}  // namespace sh::game
