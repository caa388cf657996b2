/*
 * Checks that loading a scene replaces the old scene's objects, keeps those marked to persist and
 * lets static references register again. The scene manager is reached through static calls, so the
 * fixture resets it before and after each test and registers "Game" anew. Loads take effect in
 * Frame, so tests look at the results after calling it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace sh;

namespace {
// A per-scene controller reached through a static reference.
class Controller : public Behaviour {
public:
    static Controller* instance;
    void Awake() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        // Only the registered controller clears the reference, so destroying another one leaves it
        // alone.
        if (instance == this) instance = nullptr;
    }
};
Controller* Controller::instance = nullptr;

// A whole-run singleton whose second copy destroys itself.
class Persistent : public Behaviour {
public:
    static Persistent* instance;
    void Awake() override {
        if (instance && instance != this) {
            // The object goes only at the flush, so the early return matters: this copy must
            // neither take over the instance nor be marked to persist.
            world().Destroy(gameObject());
            return;
        }
        instance = this;
        world().DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
Persistent* Persistent::instance = nullptr;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Reset();
        SceneManager::Register("Game", [](World& w) {
            w.Create("Persistent")->AddComponent<Persistent>();
            w.Create("GameManager")->AddComponent<Controller>();
            for (int i = 0; i < 100; ++i) w.Create("Item" + std::to_string(i));
        });
    }
    void TearDown() override { SceneManager::Reset(); }
    // Loading comes first so that new objects are updated in the same frame; the flush comes last
    // and removes a second Persistent that gave itself up in Awake.
    void Frame() {
        SceneManager::ProcessPending(world);
        world.RunUpdate();
        world.FlushDestroyed();
    }
    World world;
    WorldScope scope{world};
};
}  // namespace

TEST_F(SceneTest, ReloadReleasesSceneObjectsKeepsPersistentAndReRegisters) {
    SceneManager::LoadScene("Game");
    Frame();
    ASSERT_NE(Controller::instance, nullptr);
    Controller* first = Controller::instance;
    Persistent* keeper = Persistent::instance;
    // One Persistent, one GameManager and 100 items.
    EXPECT_EQ(world.ObjectCount(), 102u);

    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Empty");
    EXPECT_EQ(Controller::instance, nullptr) << "cleared when its owner was destroyed";
    EXPECT_EQ(world.ObjectCount(), 1u) << "only the persistent object is left";

    SceneManager::LoadScene("Game");
    Frame();
    EXPECT_NE(Controller::instance, nullptr) << "the reloaded scene registers again";
    (void)first;
    EXPECT_EQ(Persistent::instance, keeper) << "the second copy destroyed itself";
    EXPECT_EQ(world.FindObjectsOfType<Persistent>().size(), 1u);
    // The kept Persistent, a new GameManager and 100 new items; the duplicate is already flushed.
    EXPECT_EQ(world.ObjectCount(), 102u);
}

TEST_F(SceneTest, HeldActivationWaitsAndUnknownSceneIsRefused) {
    auto op = SceneManager::LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    Frame();
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9 and is not done until activation is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(SceneManager::BuildIndexOf("Empty"), 0);
    EXPECT_EQ(SceneManager::BuildIndexOf("Game"), 1);
}
