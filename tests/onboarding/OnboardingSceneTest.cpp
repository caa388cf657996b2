// The onboarding played in the game scene through the input path a finger takes: the three
// free upgrades taught in turn, the forced upgrade after a play without one, the power-up
// introduction's free magnet, the demonstration on the tutorial level's start screen, and the
// bot following the hand.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/hole/PlayerController.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/onboarding/Tutorial.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupStatus.h"
#include "game/powerups/PowerupsManager.h"
#include "game/services/SaveManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kOverlay = "Canvas/UpgradePanel/OnboardingOverlay";
constexpr const char* kTimer = "Canvas/UpgradePanel/TimerUpgradeButton";
constexpr const char* kSize = "Canvas/UpgradePanel/SizeUpgradeButton";
constexpr const char* kPower = "Canvas/UpgradePanel/PowerUpgradeButton";
constexpr const char* kPowerupOverlay = "Canvas/PowerupPanel/PowerupOverlay";
constexpr const char* kMagnet = "Canvas/PowerupPanel/MagnetButton";

// A player who finished the tutorial level, on an ordinary level whose weapons lie far away.
class Level {
public:
    explicit Level(int testLevel = 1, bool autoplay = false) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        if (testLevel >= 0) o.testLevel = testLevel;  // none: a fresh install's tutorial level
        o.autoplay = autoplay;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
        if (!autoplay && testLevel >= 0) {
            EXPECT_TRUE(h->AnswerBossLevelClaim(false));
        }
        gm = GameManager::gm;
    }
    void Reload() {
        Handle<GameManager> old = GameManager::gm->handle<GameManager>();
        GameManager::gm->RestartGameForCustomLevel();
        EXPECT_TRUE(h->RunUntil([old] { return !old.Get() && GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
        gm = GameManager::gm;
        h->Frames(2);
    }
    bool Shown(const char* path) {
        GameObject* o = h->world().Find(path);
        return o && o->activeInHierarchy();
    }
    bool Press(const char* path) {
        const bool ok = h->TapElement(path);
        h->RunSeconds(0.3);
        return ok;
    }
    OnboardingManager* om() const { return OnboardingManager::instance; }
    int Saved(const char* key) const { return SaveManager::LoadInt(key, 0); }

    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
};

TEST(Onboarding, AFreshPlayerIsTaughtTheThreeUpgradesFreeInTurn) {
    Level l;
    EXPECT_FALSE(l.Shown(kOverlay));  // not before the tutorial level was completed
    SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
    l.Reload();
    ASSERT_TRUE(l.Shown(kOverlay));
    EXPECT_EQ(l.om()->PointedAt(), l.h->world().Find(kTimer));
    EXPECT_TRUE(l.h->JournalHas("Tutorial:Timer:Started"));
    const int64_t coins = l.gm->coinManager->GetTotalCurrencyOwned();
    // A press elsewhere does not start play while the overlay is up.
    l.h->Tap(0.5f, 0.3f);
    EXPECT_FALSE(l.gm->started);
    const char* steps[] = {kTimer, kSize, kPower};
    const char* names[] = {"Timer", "Size", "Power"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(l.om()->TeachingStep(), i);
        ASSERT_TRUE(l.Press(steps[i]));
        EXPECT_TRUE(l.h->JournalHas(std::string("Tutorial:") + names[i] + ":Completed"));
        EXPECT_EQ(l.Saved(OnboardingManager::KEY_ONBOARDING), i + 1);
        if (i < 2) {
            EXPECT_TRUE(l.h->JournalHas(std::string("Tutorial:") + names[i + 1] + ":Started"));
            EXPECT_EQ(l.om()->PointedAt(), l.h->world().Find(steps[i + 1]));
        }
    }
    EXPECT_EQ(l.gm->coinManager->GetTotalCurrencyOwned(), coins);  // every step was free
    EXPECT_EQ(SaveManager::LoadInt("TimerUpgradeLevel", 1), 2);
    EXPECT_FALSE(l.Shown(kOverlay));
    EXPECT_TRUE(l.om()->IsOnboardingDone());
    l.h->Tap(0.5f, 0.3f);
    EXPECT_TRUE(l.gm->started);
}

// The footer bar draws over the start screen's overlays: while the upgrades are taught a press
// on it lands on the overlay (no menu opens, play does not start); once they are, on the bar.
TEST(Onboarding, TheFooterBarWaitsUnderTheLesson) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
    for (int i = 0; i <= 3; ++i)
        dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                  LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
    const std::string data = dir.Path() + "/data";
    ASSERT_TRUE(SaveManager::Open(data));
    // The tutorial level won; the first ordinary level's boss offer was answered before.
    SaveManager::SaveInt("level", 1);
    SaveManager::SaveInt("Level0", 1);
    SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
    SaveManager::SaveInt(GameManager::KEY_CURRENT_BOSS_LEVEL, 1);
    SaveManager::Close();
    HarnessOptions o;
    o.contentRoot = dir.Path();
    o.dataDir = data;
    o.boot = true;
    o.service.remoteVariables["B_FOOTER_MENU"] = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
    h.Frames(2);
    World& w = h.world();
    GameObject* overlay = w.Find(kOverlay);
    ASSERT_TRUE(overlay && overlay->activeInHierarchy());
    auto topmost = [&w](const char* path) -> std::string {
        Vec2 n;
        if (!UiSystem::NormalisedCenterOf(w.Find(path), n)) return "<hidden>";
        const auto hits = UiSystem::RaycastAll(w, {n.x * 540, n.y * 1170});
        return hits.empty() ? "<none>" : hits.front().gameObject->name();
    };
    for (const char* button : {"Canvas/FooterMenu/ShopButton", "Canvas/FooterMenu/WeaponsButton"})
        EXPECT_EQ(topmost(button), "OnboardingOverlay") << button;
    ASSERT_TRUE(h.TapElement("Canvas/FooterMenu/ShopButton"));
    h.RunSeconds(0.5);
    GameObject* store = w.Find("Canvas/StoreScreen");
    EXPECT_FALSE(store && store->activeInHierarchy());
    EXPECT_FALSE(GameManager::gm->started);

    for (const char* step : {kTimer, kSize, kPower}) {
        ASSERT_TRUE(h.TapElement(step)) << step;
        h.RunSeconds(0.3);
    }
    ASSERT_FALSE(overlay->activeInHierarchy());
    h.Frames(2);
    EXPECT_EQ(topmost("Canvas/FooterMenu/ShopButton"), "ShopButton");
}

// The same for the boss-level claim that opens at start-up: the bar waits under it.
TEST(Onboarding, TheFooterBarWaitsUnderTheBossLevelClaim) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui", "BossGiant"});
    for (int i = 0; i <= 3; ++i)
        dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                  LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
    const std::string data = dir.Path() + "/data";
    testing::WriteReturningPlayerSave(data);
    HarnessOptions o;
    o.contentRoot = dir.Path();
    o.dataDir = data;
    o.boot = true;
    o.service.remoteVariables["B_FOOTER_MENU"] = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 20));
    h.Frames(2);
    World& w = h.world();
    auto topmost = [&w](const char* path) -> std::string {
        Vec2 n;
        if (!UiSystem::NormalisedCenterOf(w.Find(path), n)) return "<hidden>";
        const auto hits = UiSystem::RaycastAll(w, {n.x * 540, n.y * 1170});
        return hits.empty() ? "<none>" : hits.front().gameObject->name();
    };
    ASSERT_TRUE(w.Find("Canvas/BossLevelClaimPanel"));
    EXPECT_EQ(topmost("Canvas/FooterMenu/ShopButton"), "Dim");
    ASSERT_TRUE(h.AnswerBossLevelClaim(false));
    h.Frames(2);
    EXPECT_EQ(topmost("Canvas/FooterMenu/ShopButton"), "ShopButton");
}

TEST(Onboarding, APlayWithoutAnUpgradePushesTheCheapestAffordableOne) {
    Level l;
    SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
    SaveManager::SaveInt(OnboardingManager::KEY_ONBOARDING, 3);
    // A play started without buying anything counts.
    l.h->Tap(0.5f, 0.3f);
    ASSERT_TRUE(l.gm->started);
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_SESSIONS_WITHOUT_UPGRADE), 1);

    l.gm->coinManager->UpdateCurrency(60, true, false, false);  // one upgrade's worth
    l.Reload();
    ASSERT_TRUE(l.Shown(kOverlay));
    EXPECT_TRUE(l.om()->ShowingForcedUpgrade());
    GameObject* pushed = l.om()->PointedAt();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_UPGRADE_FORCED_COUNT), 1);
    const int64_t price = pushed->GetComponent<IncrementalUpgrade>()->PriceInCoins();
    ASSERT_LE(price, 60);
    const int64_t before = l.gm->coinManager->GetTotalCurrencyOwned();
    ASSERT_TRUE(l.h->TapElement(std::string("Canvas/UpgradePanel/") + pushed->name()));
    l.h->RunSeconds(0.3);
    EXPECT_EQ(l.gm->coinManager->GetTotalCurrencyOwned(), before - price);
    // Too poor for another: the overlay goes and the count starts again.
    EXPECT_FALSE(l.Shown(kOverlay));
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_SESSIONS_WITHOUT_UPGRADE), 0);
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_UPGRADE_FORCED_COUNT), 1);

    // Type 1 with at most two scenes: a third scene is not pushed.
    SaveManager::SaveInt(OnboardingManager::KEY_SESSIONS_WITHOUT_UPGRADE, 1);
    SaveManager::SaveInt(OnboardingManager::KEY_UPGRADE_FORCED_COUNT, 2);
    l.gm->coinManager->UpdateCurrency(500, true, false, false);
    l.Reload();
    EXPECT_FALSE(l.Shown(kOverlay));
}

TEST(Onboarding, ThePowerupsAreIntroducedOnceWithAFreeMagnet) {
    Level l(2);
    SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
    SaveManager::SaveInt(OnboardingManager::KEY_ONBOARDING, 3);
    SaveManager::SaveInt(GameManager::KEY_GAME_SESSIONS, 5);
    l.Reload();
    ASSERT_TRUE(l.Shown(kPowerupOverlay));
    EXPECT_TRUE(l.Shown("Canvas/PowerupPanel/MagnetButton/Free"));
    EXPECT_EQ(l.om()->PointedAt(), l.h->world().Find(kMagnet));
    l.h->Tap(0.5f, 0.3f);
    EXPECT_FALSE(l.gm->started);
    ASSERT_TRUE(l.Press(kMagnet));
    PowerupsManager* pm = PowerupsManager::instance;
    EXPECT_TRUE(pm->IsMagnetActive());
    EXPECT_EQ(pm->magnetPowerup->Charges(), (powerups::Charges{0, 0}));
    EXPECT_FALSE(l.h->JournalHas("PowerUp_Magnet"));  // no video
    EXPECT_FALSE(l.Shown(kPowerupOverlay));
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_POWERUP_ONBOARDING), 1);
    SaveManager::DeleteKey(PowerupStatus::KEY);
    l.Reload();  // session 7: the panel stays, the introduction does not come back
    EXPECT_TRUE(PowerupsManager::instance->PanelShown());
    EXPECT_FALSE(l.Shown(kPowerupOverlay));
}

TEST(Onboarding, TheTutorialLevelShowsTheDemonstrationLoop) {
    Level l(-1);
    ASSERT_TRUE(l.gm->isLevel0);
    ASSERT_TRUE(l.h->ConfirmTutorialVideo());  // the fresh install's clip comes first
    ASSERT_TRUE(l.Shown("Canvas/TutorialPanel"));
    auto* demo = l.h->world().Find("Canvas/TutorialPanel")->GetComponent<Tutorial>();
    ASSERT_NE(demo, nullptr);
    // The hole passes under the row: +1, +1, then +3 for the last, and the bar holds 5.
    float best = 0;
    bool sawThree = false;
    l.h->RunUntil([&] {
        best = std::max(best, demo->barValue);
        for (Text* t : l.h->world().FindObjectsOfType<Text>())
            if (t->gameObject()->name() == "ScoreText(Clone)" && t->text() == "+3") sawThree = true;
        return false;
    }, 4);
    EXPECT_FLOAT_EQ(best, 5);
    EXPECT_TRUE(sawThree);
    EXPECT_EQ(demo->index, 0);
    // Then it starts again from an empty bar.
    ASSERT_TRUE(l.h->RunUntil([&] { return demo->barValue == 0; }, 2));
    l.h->Tap(0.5f, 0.3f);
    EXPECT_TRUE(l.gm->started);
    EXPECT_FALSE(l.Shown("Canvas/TutorialPanel"));
}

TEST(Onboarding, TheBotFollowsTheHandThroughTheWalkThrough) {
    Level l(1, true);
    SaveManager::SaveBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, true);
    l.Reload();
    ASSERT_TRUE(l.h->RunUntil([&] { return l.gm->started; }, 20));
    EXPECT_EQ(l.Saved(OnboardingManager::KEY_ONBOARDING), 3);
}

}  // namespace
}  // namespace sh::game
