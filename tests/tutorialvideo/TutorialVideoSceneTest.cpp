// The tutorial video in the game scene, through the input path a finger takes: shown on a
// fresh install over everything, confirmed by its button into the playable tutorial with the
// "FTUE:..." steps in order; left out by its setting or once the tutorial level was won.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;

constexpr const char* kVideo = "Canvas/TutorialVideo";
constexpr const char* kOkay = "Canvas/TutorialVideo/Popup/OkayButton";
constexpr const char* kDemo = "Canvas/TutorialPanel";

bool Shown(GameHarness& h, const char* path) {
    GameObject* o = h.world().Find(path);
    return o && o->activeInHierarchy();
}

std::string VideoState() {
    const nlohmann::json state = nlohmann::json::parse(StateDump::ToJson(), nullptr, false);
    return state.value("tutorialVideo", std::string("missing"));
}

// Where in the journal a design event first appears; -1 when it does not.
int EventAt(GameHarness& h, const std::string& name) {
    const auto lines = h.Journal();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("\"" + name + "\"") != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

TEST(TutorialVideoScene, AFreshInstallWatchesTheClipThenPlaysTheTutorial) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(gm->isLevel0);
    EXPECT_TRUE(Shown(h, kVideo));
    EXPECT_FALSE(Shown(h, kDemo)) << "the playable tutorial's canvas waits for the confirm";
    EXPECT_FALSE(Shown(h, "Canvas/HUD/ZoomButton"));
    EXPECT_EQ(VideoState(), "shown");
    const int before = EventAt(h, "FTUE:BeforeVideoTutorial");
    ASSERT_GE(before, 0);
    EXPECT_LT(before, EventAt(h, "GameLaunched"));

    // A finger pressing on the clip does not start play behind it.
    h.Tap(0.5f, 0.45f);
    h.RunSeconds(1);
    EXPECT_FALSE(gm->started);
    EXPECT_TRUE(Shown(h, kVideo));

    ASSERT_TRUE(h.TapElement(kOkay));
    h.RunUntil([] { return VideoState() != "shown"; }, 1);
    EXPECT_GE(EventAt(h, "FTUE:BeforePlayableTutorial"), 0);
    EXPECT_TRUE(Shown(h, kDemo)) << "shown at once, under the fading video";
    EXPECT_EQ(EventAt(h, "FTUE:AfterVideoTutorial"), -1) << "sent after the fade";
    ASSERT_TRUE(h.RunUntil([&h] { return !Shown(h, kVideo); }, 1));
    EXPECT_EQ(VideoState(), "confirmed");
    EXPECT_LT(EventAt(h, "FTUE:BeforePlayableTutorial"), EventAt(h, "FTUE:AfterVideoTutorial"));
    EXPECT_TRUE(Shown(h, kDemo));

    h.Tap(0.5f, 0.45f);
    EXPECT_TRUE(gm->started) << "the next press plays the tutorial level";
    h.Frames(2);
    EXPECT_FALSE(Shown(h, kDemo));
}

struct Case {
    const char* name;
    bool removeVideo;
    bool tutorialWon;
};

TEST(TutorialVideoScene, LeftOutBySettingOrOnceTheTutorialWasWon) {
    const Case cases[] = {{"switched off", true, false}, {"tutorial won", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchDir dir;
        const std::string data = dir.Path() + "/data";
        if (c.tutorialWon) {
            ASSERT_TRUE(SaveManager::Open(data));
            SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
            SaveManager::Close();
        }
        HarnessOptions o;
        o.dataDir = data;
        o.boot = true;  // the remote settings arrive through the boot scene
        if (c.removeVideo) o.service.remoteVariables["B_REMOVE_VIDEO_TUTORIAL"] = true;
        GameHarness h(o);
        ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
        ASSERT_TRUE(GameManager::gm->isLevel0);
        EXPECT_FALSE(Shown(h, kVideo));
        EXPECT_TRUE(Shown(h, kDemo));
        EXPECT_TRUE(Shown(h, "Canvas/HUD/ZoomButton"));
        EXPECT_EQ(VideoState(), "hidden");
        EXPECT_EQ(EventAt(h, "FTUE:BeforeVideoTutorial"), -1);
        h.Tap(0.5f, 0.45f);
        EXPECT_TRUE(GameManager::gm->started);
    }
}

// The bot watches the clip a moment, confirms it and plays the tutorial level. The level keeps
// the wallets off its screen until its end shows the coins it pays.
TEST(TutorialVideoScene, TheBotConfirmsTheClip) {
    HarnessOptions o;
    o.autoplay = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->started; }, 10));
    EXPECT_EQ(VideoState(), "confirmed");
    EXPECT_GE(EventAt(h, "FTUE:AfterVideoTutorial"), 0);
    EXPECT_FALSE(Shown(h, "Canvas/CoinCounter"));
    EXPECT_FALSE(Shown(h, "Canvas/GemCounter"));
    ASSERT_TRUE(h.RunUntil([] { return FinishSequence::instance && FinishSequence::instance->endScreenShown; }, 120));
    EXPECT_TRUE(GameManager::gm->isLevel0);
    EXPECT_TRUE(Shown(h, "Canvas/CoinCounter"));
    EXPECT_FALSE(Shown(h, "Canvas/GemCounter"));
}

}  // namespace
}  // namespace sh::game
