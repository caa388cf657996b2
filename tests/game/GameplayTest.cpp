// The level played headless: start on the first touch, the timer, the end of play, the
// rewarded-ad gateway, counting and growth, the random layout, the camera's zoom toggle.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/SceneRenderer.h"
#include "game/config/GameLayers.h"
#include "game/content/WeaponCatalogue.h"
#include "game/core/AutoplayBot.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartBackgroundContrast.h"
#include "game/economy/CurrencyManager.h"
#include "game/core/LevelIndicesHelper.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelMenuSeam.h"
#include "game/core/UpgradeSource.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/SceneLoadingController.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/hole/SuckableItem.h"
#include "game/hole/WeaponSizeChecker.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/services/SaveManager.h"
#include "game/services/SettingsPanel.h"
#include "game/shootout/Weapon.h"
#include "game/shootout/WeaponSpawner.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/NumberText.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

// A small content tree: a tutorial layout and six ordinary ones.
class Content {
public:
    Content() {
        // Bonus layouts, languages and skins are left out; tests that need them copy them in
        // before they build the harness.
        dir.CopyContent({"weapons", "tables", "ui"});
        // Tutorial: a ring of bullets close to the start.
        dir.Write("levelPatterns/Level_0.json",
                  LayoutJson(10, 14, {{0, {1.5f, 0}}, {0, {-1.5f, 0}}, {0, {0, 1.5f}}, {0, {0, -1.5f}}}));
        // The fourth weapon's kind is i % 3, so level 3 gets kind 0, level 4 kind 1 and level 5
        // kind 2. The hole starts at the centre, more than 8 units from each weapon.
        for (int i = 1; i <= 6; ++i) {
            // Far-off weapons so nothing is swallowed unless a test moves the hole.
            dir.Write(
                "levelPatterns/Level_" + std::to_string(i) + ".json",
                LayoutJson(12, 20,
                           {{0, {4, 8}}, {1, {-4, 8}}, {0, {4, -8}}, {static_cast<int>(i % 3), {-4, -8}}}));
        }
    }
    std::string Root() const { return dir.Path(); }
    // Public, so that a test can replace or remove layouts before its harness loads them. A
    // Content must outlive the harness that reads from it.
    ScratchDir dir;
};

std::string ReadFile(const std::string& path) {
    // Read as bytes with no newline translation; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HarnessOptions Options(const Content& c) {
    HarnessOptions o;
    o.contentRoot = c.Root();
    return o;
}

// Frames until the start-up routine has run.
void WaitForStart(GameHarness& h) {
    // The static pointer is read anew in each frame because a scene load replaces the manager. A
    // failed ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
    h.AnswerBossLevelClaim(false);  // an ordinary level asks first; these levels run
}

// Runs the finish and the finale until the end state opens, then presses its button.
void CollectAtTheEnd(GameHarness& h) {
    // A boss that guards a weapon hands it over first; a runner that unlocks one too.
    World& w = h.world();
    // Looks the buttons up afresh on each call and returns the first that is active, or null,
    // since either panel may appear while the frames run.
    auto claim = [&w]() -> GameObject* {
        for (const char* path : {"Canvas/WeaponUnlockPanel/Popup/ClaimButton", "Canvas/RunnerUnlock/ClaimButton"})
            if (GameObject* b = w.Find(path); b && b->activeInHierarchy()) return b;
        return nullptr;
    };
    // Ends the wait on whichever comes first, the end screen or a weapon claim that stands before
    // it.
    auto done = [&claim] {
        return FinishSequence::instance && (FinishSequence::instance->endScreenShown || claim());
    };
    ASSERT_TRUE(h.RunUntil(done, 60));
    // With the end screen not shown, the wait above can only have ended on a claim, so claim() is
    // not null here.
    if (!FinishSequence::instance->endScreenShown) {
        // The claim pops in after a moment; until then it takes no press.
        ASSERT_TRUE(h.RunUntil([&claim] { return claim()->transform()->localScale().x > 0.99f; }, 3));
        Vec2 c;
        // Tapped by object and not by path, because the claim may be either of the two buttons.
        ASSERT_TRUE(UiSystem::NormalisedCenterOf(claim(), c));
        h.Tap(c.x, c.y);
    }
    // After a claim the finale still has to go on to the end screen; without one this holds at
    // once.
    ASSERT_TRUE(h.RunUntil([] { return FinishSequence::instance && FinishSequence::instance->endScreenShown; }, 60));
    // The plain coins: the multiplier's decline once it shows; the retry variant pays on its own.
    World& ww = h.world();
    // A won level shows the multiplier with its decline button, a failed one the retry button. The
    // wait accepts either.
    const char* decline = "Canvas/EndScreen/RewardMultiplier/NoThanksButton";
    // The scale test waits for the button's pop-in to finish, as with the claim above.
    auto shown = [&ww, decline] {
        GameObject* go = ww.Find(decline);
        return go && go->activeInHierarchy() && go->transform()->localScale().x > 0.99f;
    };
    auto retry = [&ww] {
        GameObject* go = ww.Find("Canvas/EndScreen/RetryButton");
        return go && go->activeInHierarchy();
    };
    ASSERT_TRUE(h.RunUntil([&] { return shown() || retry(); }, 30));
    // The retry variant needs no press here, so the decline is tapped in the other case alone.
    if (!retry()) {
        ASSERT_TRUE(h.TapElement(decline));
    }
}

void StartPlay(GameHarness& h) {
    WaitForStart(h);
    // A point in the upper middle of the screen that the start screen's buttons leave free, so the
    // press counts as the first touch.
    h.Tap(0.5f, 0.3f);
    ASSERT_TRUE(GameManager::gm->started);
}

// No save data exists, so level index 0, the tutorial, is loaded and its special rules are checked
// before and after the first touch.
TEST(Gameplay, FreshInstallPlaysTheTutorialWithoutATimer) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    EXPECT_TRUE(gm->isLevel0);
    EXPECT_EQ(gm->levelManager->level, 0);
    EXPECT_EQ(gm->levelManager->levelIndex, 0);
    EXPECT_EQ(gm->levelManager->loadedPath, "levelPatterns/Level_0");
    // The goal equals the level's whole power, so the tutorial is won by swallowing everything.
    EXPECT_EQ(gm->powerRequiredForThisLevel, gm->maxLevelPower);
    // The four bullets of the ring written by Content.
    EXPECT_EQ(gm->levelManager->weapons.size(), 4u);
    EXPECT_FALSE(gm->timerDisplay.root->activeSelf());
    EXPECT_TRUE(h.JournalHas("\"GameLaunched\""));
    h.Tap(0.5f, 0.3f);
    h.RunSeconds(3);
    // Three seconds of play leave the start value as it was.
    EXPECT_FLOAT_EQ(gm->time, 99999);  // never ticks
    EXPECT_FALSE(gm->restartButton->activeSelf());
}

// Runs a level through to the time-out with the hole left alone, so the goal is missed and the
// failed attempt can be followed into the save data.
TEST(Gameplay, TestLevelFiveLoadsPatternFourAndEndsByTimeOut) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 5;
    GameHarness h(o);
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    EXPECT_FALSE(gm->isLevel0);
    // Index 3 is a bonus level and has no ordinary pattern, so index 5 lands on pattern 4.
    EXPECT_EQ(gm->levelManager->levelIndex, 4);
    EXPECT_EQ(gm->levelManager->loadedPath, "levelPatterns/Level_4");
    EXPECT_FLOAT_EQ(gm->_totalTime, 30);
    EXPECT_EQ(gm->timerDisplay.timerText->text(), "0:30");

    h.Tap(0.5f, 0.3f);
    const double start = h.GameTime();
    EXPECT_EQ(gm->timerDisplay.timerText->text(), "0:30");
    // The journal counts levels from 1, so index 5 is reported as 6.
    EXPECT_TRUE(h.JournalHas("\"op\":\"level_started\",\"level\":6"));
    EXPECT_TRUE(h.JournalHas("\"GamePlay_Started\""));
    // The timer ticks in whole seconds; the extra hundredth puts the check just past the 21st
    // tick, where 30 - 21 = 9.
    h.RunSeconds(21.01);
    EXPECT_EQ(gm->timerDisplay.timerText->text(), "0:09");
    EXPECT_TRUE(gm->isTimerBeeping);
    EXPECT_TRUE(gm->hasColorChanged);
    ASSERT_TRUE(h.RunUntil([gm] { return gm->gameOver; }, 15));
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(h.GameTime() - start, 30, 0.05);
    EXPECT_TRUE(gm->timeup);
    EXPECT_EQ(gm->timerDisplay.timerText->text(), "0:00");
    h.RunSeconds(0.5);
    Text* banner = FinishSequence::instance->timeUpText;
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(banner->text(), "TIME'S UP!");  // short of the goal: the banner keeps its own text
    ASSERT_TRUE(h.RunUntil([] { return FinishSequence::instance->endScreenShown; }, 60));
    // The hole swallowed nothing, so the power is short of the goal.
    EXPECT_FALSE(gm->isWin);
    // The failed attempt is counted when the level ends, and once.
    EXPECT_EQ(SaveManager::LoadInt("LevelAttempts", 1), 2);
    CollectAtTheEnd(h);
    // Read again after the end screen has been dealt with: leaving it must not count the attempt a
    // second time.
    EXPECT_EQ(SaveManager::LoadInt("LevelAttempts", 1), 2);
    // A failed level does not move the saved index on.
    EXPECT_EQ(SaveManager::LoadInt("level", -1), 5);
}

// Follows the digits through 19, 18 and 9 seconds, then adds time to show that the colour and the
// beep go back and do not stay latched.
TEST(Gameplay, TimerDigitsTurnYellowThenRedAndBackWhenTimeIsGiven) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 5;
    GameHarness h(o);
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    Text* digits = gm->timerDisplay.timerText;
    // The resting colour is taken before play, so the test does not depend on its actual value.
    const Color rest = digits->color;
    h.Tap(0.5f, 0.3f);
    // Adds up the channel differences, which leaves room for the rounding of a fade that has just
    // ended.
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.01f;
    };
    h.RunSeconds(11.5);  // 19 s left
    EXPECT_TRUE(near(digits->color, rest));
    // 12.6 s into play: the tick at 12 s shows 18, and its fade ends at 12.5 s.
    h.RunSeconds(1.1);  // the tick showing 18 s, plus the 0.5 s fade
    EXPECT_TRUE(near(digits->color, TimerColors::yellow));
    // 21.6 s into play, after the tick at 21 s.
    h.RunSeconds(9);  // 9 s left: red and pulsing
    EXPECT_TRUE(near(digits->color, TimerColors::red));
    // 9 + 20 = 29, and the next tick brings it to 28, above the yellow range. The wait that
    // follows covers that tick and its fade.
    gm->time += 20;  // an hourglass's seconds
    h.RunSeconds(1.1);
    EXPECT_TRUE(near(digits->color, rest));
    EXPECT_FALSE(gm->isTimerBeeping);
}

// A press on the interface must stay with the interface: the button takes the first tap, and the
// same kind of tap on free ground then starts play and hides the upgrades.
TEST(Gameplay, PressOnAnUpgradeButtonDoesNotStartPlay) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 1;  // the upgrades show from the first ordinary level on
    GameHarness h(o);
    WaitForStart(h);
    Vec2 p;
    ASSERT_TRUE(UiSystem::NormalisedCenterOf(h.world().Find("Canvas/UpgradePanel/SizeUpgradeButton"), p));
    h.Tap(p.x, p.y);
    EXPECT_FALSE(GameManager::gm->started);
    h.Tap(0.5f, 0.3f);
    EXPECT_TRUE(GameManager::gm->started);
    EXPECT_FALSE(GameManager::gm->upgradePanel->activeSelf());
}

// Zoom is a menu action, so it must change the view and report itself while the level stays
// unstarted and the upgrades stay up.
TEST(Gameplay, ZoomOnTheStartScreenTogglesTheViewWithoutStartingPlay) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 1;  // the tutorial level's clip takes the zoom button's place
    GameHarness h(o);
    WaitForStart(h);
    ASSERT_TRUE(h.TapElement("Canvas/HUD/ZoomButton"));
    h.RunSeconds(1);
    EXPECT_FALSE(GameManager::gm->started);
    EXPECT_TRUE(GameManager::gm->cam->isZoomedOut);
    // The event counts levels from 1: test level 1 appears as Level_2.
    EXPECT_TRUE(h.JournalHas("\"Menu:Level_2:Attempt_1:ZoomOut\""));
    EXPECT_TRUE(GameManager::gm->upgradePanel->activeSelf());
    h.Tap(0.5f, 0.3f);
    EXPECT_TRUE(GameManager::gm->started);
}

TEST(Gameplay, OpenedSettingsLieOverTheShopButtonsAndTheGearClosesThem) {
    Content c;
    HarnessOptions o = Options(c);
    // Lies inside the Content's scratch folder, so it is removed together with it.
    o.dataDir = c.dir.Path() + "/data";
    // Must come before the harness, which opens the same directory and reads this progress at
    // start-up.
    testing::WriteReturningPlayerSave(o.dataDir);  // a player the shop buttons show to
    GameHarness h(o);
    WaitForStart(h);
    World& w = h.world();
    GameObject* panel = w.Find("Canvas/StartPanel/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    SettingsPanel* settings = panel->GetComponent<SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(h.TapElement("Canvas/StartPanel/SettingsButton"));
    h.RunSeconds(1);
    ASSERT_TRUE(settings->_isPanelOpen);

    // Walks up the parents, because a ray usually meets a child of the panel and not the panel
    // itself. A null object gives false.
    auto inPanel = [panel](GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == panel) return true;
        return false;
    };
    Vec2 n;
    ASSERT_TRUE(UiSystem::NormalisedCenterOf(w.Find("Canvas/StartPanel/WeaponShopButton"), n));
    // The raycast takes pixels while the centre is normalised, hence the factors of the harness's
    // default 540 by 1170 screen.
    const std::vector<UiRaycastHit> hits = UiSystem::RaycastAll(w, {n.x * 540, n.y * 1170});
    // Checked first so that the next check means something: if the panel did not cover this point,
    // its order against the button would not matter.
    ASSERT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const UiRaycastHit& hit) { return inPanel(hit.gameObject); }))
        << "the opened panel does not reach the weapon shop button";
    ASSERT_FALSE(hits.empty());
    // The hits come topmost first, so the front one is what a finger would press.
    EXPECT_TRUE(inPanel(hits.front().gameObject)) << "topmost: " << hits.front().gameObject->name();

    // The same button closes the panel again; the checks below show that the press reached neither
    // the level nor the shop.
    ASSERT_TRUE(h.TapElement("Canvas/StartPanel/SettingsButton"));
    EXPECT_FALSE(settings->_isPanelOpen);
    h.RunSeconds(1);
    EXPECT_FALSE(GameManager::gm->started);
    EXPECT_FALSE(w.Find("Canvas/WeaponShop") && w.Find("Canvas/WeaponShop")->activeInHierarchy());
}

// Switches to Russian and compares the shop's labels with the language table itself, so the test
// holds whatever the translations say.
TEST(Gameplay, SkinShopTabsAndWeaponStylesFollowTheLanguage) {
    Content c;
    // The language files and the skins are not part of the basic tree and have to be there before
    // the boot scene loads them.
    c.dir.CopyContent({"lang", "skins"});
    HarnessOptions o = Options(c);
    o.boot = true;  // the languages come with the boot scene
    o.dataDir = c.dir.Path() + "/data";
    testing::WriteReturningPlayerSave(o.dataDir);  // a player the shop buttons show to
    GameHarness h(o);
    WaitForStart(h);
    LocalizationManager* lang = LocalizationManager::Instance;
    ASSERT_NE(lang, nullptr);
    const auto& files = lang->FetchAvailableLanguages();
    int russian = -1;
    // UpdateLanguage takes an index into this list, not a language code, so the position is looked
    // up.
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].languageCode == LanguageCode::Russian) russian = static_cast<int>(i);
    ASSERT_GE(russian, 0);
    lang->UpdateLanguage(russian);
    auto word = [lang](const char* key) { return lang->GetTextInCurrentLanguage(key); };
    // If the word were still the English one, the comparisons below would pass without any
    // language change.
    ASSERT_NE(word("Rarity_Rare"), "RARE");
    World& w = h.world();
    // A missing element or text gives a marker with the path, so a failed comparison names what
    // was not found.
    auto shown = [&w](const std::string& path) {
        GameObject* go = w.Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    };

    ASSERT_TRUE(h.TapElement("Canvas/StartPanel/SkinShopButton"));
    h.RunSeconds(1);
    // The first tab is the open one when the shop appears, and its label is read from under its
    // cover.
    EXPECT_EQ(shown("Canvas/HoleShop/Panel/Tabs/Tab_0/Cover/Label"), word("Rarity_Common"));
    EXPECT_EQ(shown("Canvas/HoleShop/Panel/Tabs/Tab_1/Label"), word("Rarity_Rare"));
    EXPECT_EQ(shown("Canvas/HoleShop/Panel/Tabs/Tab_2/Label"), word("Rarity_Epic"));
    ASSERT_TRUE(h.TapElement("Canvas/HoleShop/Panel/CloseButton"));
    h.RunSeconds(1);

    ASSERT_TRUE(h.TapElement("Canvas/StartPanel/WeaponShopButton"));
    h.RunSeconds(1);
    const std::string card = "Canvas/WeaponShop/Panel/Scroll/Content/Set_Bullet/WeaponSkin_Bullet_";
    EXPECT_EQ(shown(card + "Default/Style"), word("Style_Default"));
    EXPECT_EQ(shown(card + "Crazy/Style"), word("Style_Crazy"));
    // Back to English, the words follow.
    lang->UpdateLanguage(0);
    // The shop is still open here, so this shows that texts already on screen change with the
    // language.
    EXPECT_EQ(shown(card + "Realistic/Style"), "REALISTIC");
}

// A level with a single bullet under the hole ends by itself, which lets the test follow one clear
// from the swallow through the finish and the save to the reload.
TEST(Gameplay, SwallowingTheLastWeaponEndsPlayOnceAndStopsTheTimer) {
    Content c;
    // Level_2 gets the same layout because winning level 1 moves the saved index on to it.
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {0, 0}}}));
    c.dir.Write("levelPatterns/Level_2.json", LayoutJson(12, 20, {{0, {0, 0}}}));
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(h.RunUntil([gm] { return gm->gameOver; }, 10)) << "the bullet under the hole drops in";
    EXPECT_FALSE(gm->timeup);
    EXPECT_TRUE(gm->levelManager->weapons.empty());
    EXPECT_GT(gm->pc->totalPower, 0);
    // The tally is indexed by the weapon's level less one, so the bullet is in slot 0.
    EXPECT_EQ(gm->weaponsCount[0], 1);
    // The finish reports what was eaten, in the order of the reports, and clears the tallies.
    const std::vector<std::string> order = {"PercentCompleted_", "Gameplay:TimeSpentMoving", "TimeSpentIdle",
                                            "TimeSpentNotStarted", "Gameplay:ItemsEaten:Level_2:Attemp_1:Bullet"};
    // Moves on when a line holds the next expected text, so the texts must come in this order,
    // though other lines may lie between them. Reaching the end of the list means each was found.
    size_t at = 0;
    const std::vector<std::string> journal = h.Journal();
    for (const std::string& line : journal)
        if (at < order.size() && line.find(order[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, order.size());
    EXPECT_TRUE(gm->weaponsEaten.empty());
    // Kept to show that neither the late call nor the two seconds that follow change the timer.
    const float timeLeft = gm->time;
    gm->GameOver(true);  // later calls change nothing
    EXPECT_FALSE(gm->timeup);
    h.RunSeconds(2);
    EXPECT_FLOAT_EQ(gm->time, timeLeft);
    EXPECT_EQ(FinishSequence::instance->timeUpText->text(), "WELL DONE!");
    // The finale is won; the win is saved when the end state opens, so a player who leaves
    // there keeps it, and its button reloads for the next level.
    EXPECT_TRUE(gm->isWin);
    CollectAtTheEnd(h);
    // The default of -1 would show if nothing had been saved at all.
    EXPECT_EQ(SaveManager::LoadInt("level", -1), 2);
    EXPECT_EQ(gm->levelManager->level, 1);  // the level in play is still this one
    // The reload makes a new manager. From here on the old pointer serves for comparison and must
    // not be dereferenced.
    ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 5));
    WaitForStart(h);
}

TEST(Gameplay, AWeaponFallingWhenTimeRunsOutStillCountsForOneSecond) {
    Content c;
    // The shell lies on the rim of the hole; the far bullet keeps the level from ending by being
    // cleared.
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{1, {0.2f, 0}}, {0, {4, 8}}}));
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    SuckableItem* item = gm->levelManager->weapons[0]->gameObject()->GetComponent<SuckableItem>();
    // Time runs out as the shell tips into the opening.
    ASSERT_TRUE(h.RunUntil([item] { return item->PhysicsEnabled() && item->BodyPosition().y < -0.05f; }, 2));
    // The shell is on its way down but not yet counted, which is the state the grace period is
    // for.
    ASSERT_EQ(pc->totalPower, 0);
    // Calling the timer directly ends play in this very state and does not wait for the next tick.
    gm->time = 0;
    gm->UpdateTimer();
    ASSERT_TRUE(gm->gameOver);
    EXPECT_TRUE(gm->canCollectWeapons);
    // Just inside the second of grace; the further 0.2 s below make 1.1 s and pass its end.
    h.RunSeconds(0.9);
    EXPECT_GT(pc->totalPower, 0);  // counted in the grace
    EXPECT_TRUE(gm->canCollectWeapons);
    h.RunSeconds(0.2);
    EXPECT_FALSE(gm->canCollectWeapons);
}

// The pool is asked by name, so a kind whose name in the catalogue has no pool entry fails here
// with its number and name.
TEST(Gameplay, EveryWeaponKindsPowerTextIsInThePool) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    const auto catalogue = LoadWeaponCatalogue();
    ASSERT_TRUE(catalogue);
    for (int k = 0; k < kWeaponKindCount; ++k) {
        const WeaponInfo& info = catalogue->Get(static_cast<WeaponType>(k));
        // A kind with no name of its own shares the common text.
        const std::string name = info.powerTextName.empty() ? "PowerText" : info.powerTextName;
        EXPECT_TRUE(GameManager::gm->pool->Has(name)) << k << " " << name;
    }
}

// Compares what the scene renderer was given with the hole's own values, so the drawn ring cannot
// drift from the game state.
TEST(Gameplay, TheSwallowFillsTheRingTheRendererDraws) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {0, 0}}, {0, {4, 8}}}));
    NullRenderer renderer;
    SceneRenderer scene(renderer);  // outlives the harness: the scene clears its hole on exit
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    // Put straight into the game context, while the harness options keep a null renderer and the
    // run stays headless.
    game::GameContext::Current().sceneRenderer = &scene;
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(h.RunUntil([gm] { return gm->pc->totalPower > 0; }, 10));
    // Gives the values of the swallow time to reach the renderer.
    h.Frames(2);
    const HoleDesc& hole = scene.hole();
    ASSERT_TRUE(hole.enabled);
    EXPECT_GT(hole.fill, 0);
    EXPECT_FLOAT_EQ(hole.fill, gm->pc->RingFill());
    // HoleSize is a diameter in the hole's own scale: half of it times the world scale is the
    // drawn radius.
    EXPECT_NEAR(hole.radius, 0.5f * gm->pc->HoleSize() * gm->pc->worldScale, 1e-4);
    EXPECT_NEAR(hole.center.x, gm->pc->transform()->position().x, 1e-4);
    EXPECT_GT(hole.ringWidth, 0);
    EXPECT_TRUE(scene.environment().fog.enabled);
    EXPECT_GT(scene.environment().fog.end, scene.environment().fog.start);
}

// Calls the trigger by hand, so one weapon can enter twice and another can enter while collecting
// is off.
TEST(Gameplay, AWeaponIsCountedOnceAndGivesNoPowerWhileCollectingIsOff) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    Weapon* a = gm->levelManager->weapons[0];
    Weapon* b = gm->levelManager->weapons[1];
    pc->OnTriggerEnter(a->gameObject());
    // The same weapon again: the second entry must change neither the power nor the tally.
    pc->OnTriggerEnter(a->gameObject());
    EXPECT_FLOAT_EQ(pc->totalPower, static_cast<float>(a->info().CollectibleScore));
    EXPECT_EQ(gm->weaponsCount[a->info().level - 1], 1);

    // From here a swallowed weapon is still recorded as collected and eaten, but adds no power.
    gm->canCollectWeapons = false;
    pc->OnTriggerEnter(b->gameObject());
    EXPECT_FLOAT_EQ(pc->totalPower, static_cast<float>(a->info().CollectibleScore));
    EXPECT_TRUE(pc->collectedWeapons.count(b));
    // The list is kept by object name and the newest entry is at the back.
    EXPECT_EQ(gm->weaponsEaten[b->gameObject()->name()].back(), b);
}

// Feeds exact scores to AddScore to pin the boundary: a score equal to the threshold does not grow
// the hole, anything above it does.
TEST(Gameplay, SizeUpNeedsStrictlyMorePowerAndRestartsAtOne) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    ASSERT_EQ(pc->holeLevel, 2);  // the start size reaches the first size stage
    // The requirement for leaving step n is at n - 1, so step 2 reads entry 1.
    const float threshold = static_cast<float>(gm->upgradeRequirement[pc->holeLevel - 1]);
    ASSERT_FLOAT_EQ(threshold, 56);
    Weapon* w = gm->levelManager->weapons[0];
    // Clears what the start size brought along, so that the sums below start from 0.
    pc->SetPlayerPower(0);
    pc->AddScore(threshold, w);
    EXPECT_EQ(pc->holeLevel, 2);
    EXPECT_FLOAT_EQ(pc->PlayerPower(), threshold);
    // 56.5 is above 56, so the hole grows by one step. The power restarts at 1 and does not carry
    // over the spare 0.5.
    pc->AddScore(0.5f, w);
    EXPECT_EQ(pc->holeLevel, 3);
    EXPECT_FLOAT_EQ(pc->PlayerPower(), 1);
    EXPECT_FLOAT_EQ(pc->scale, 0.16f);
    // The next threshold builds on the last one: 56 + 150 = 206.
    EXPECT_FLOAT_EQ(gm->playerHoleSizeUpThreshold, threshold + 150);
    EXPECT_NEAR(pc->overlapSphereRadius, 0.16f / 2.3f, 1e-6);
}

// The views hear of the hole through its signals: a step grown by swallowing moves the
// power bar, starts the camera's step back and shows the banner, once.
TEST(Gameplay, AGrownSizeStepReachesThePowerBarCameraAndBanner) {
    Content c;
    // Declared before the harness because the subscription below holds a reference to it until the
    // scene ends.
    std::vector<SizeStage> stages;
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    pc->onSizeStage.Subscribe([&stages](const SizeStage& s) { stages.push_back(s); });
    Transform* bannerAt = h.world().Find("Canvas")->transform()->Find("SizeUpText");  // inactive
    ASSERT_NE(bannerAt, nullptr);
    GameObject* banner = bannerAt->gameObject();
    EXPECT_FALSE(banner->activeSelf());
    Transform* camera = gm->cam->transform();
    const Vec3 cameraAt = camera->localPosition();

    pc->SetPlayerPower(0);
    // Half a point above the requirement, enough for a single step, so exactly one signal is
    // expected.
    pc->AddScore(static_cast<float>(gm->upgradeRequirement[pc->holeLevel - 1]) + 0.5f,
                 gm->levelManager->weapons[0]);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].holeLevel, 3);
    EXPECT_TRUE(stages[0].grown);
    // Neither instant nor boosted: growth by swallowing is the ordinary, animated case.
    EXPECT_FALSE(stages[0].instant);
    EXPECT_FALSE(stages[0].boosted);
    EXPECT_TRUE(banner->activeSelf());
    const Text* label = gm->progressBar->attackPowerCurrentValue;
    ASSERT_NE(label, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the label may go on after the value.
    EXPECT_EQ(label->text().rfind(NumberText::Fixed1(pc->totalPower), 0), 0u) << label->text();
    // Long enough for the camera's step to finish, so its full length can be measured.
    h.RunSeconds(0.6);
    EXPECT_NEAR((camera->localPosition() - cameraAt).Length(), gm->cam->zoomOutMag, 1e-3);
}

// Places one item within the hole's range and one outside it, and compares their bodies before and
// after the first touch.
TEST(Gameplay, RangeScanFreesItemsOnceOntoTheFallingLayer) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {0.3f, 0}}, {0, {4, 0}}}));
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    WaitForStart(h);
    // Gives the scan ten frames in which it could wrongly free the near item before play starts.
    h.Frames(10);
    GameManager* gm = GameManager::gm;
    SuckableItem* near = gm->levelManager->weapons[0]->gameObject()->GetComponent<SuckableItem>();
    SuckableItem* far = gm->levelManager->weapons[1]->gameObject()->GetComponent<SuckableItem>();
    PhysicsScene& physics = PhysicsScene::For(World::Current());
    // Asks the physics world and not the component, so the two are checked against each other.
    auto bodyType = [&](SuckableItem* item) {
        return physics.physics().GetBodyType(physics.BodyOf(item->gameObject()));
    };
    // Nothing is freed before the first touch, even right under the hole: colliders only, a
    // static body.
    EXPECT_FALSE(near->PhysicsEnabled());
    EXPECT_EQ(near->Rigidbody(), nullptr);
    EXPECT_EQ(bodyType(near), BodyType::Static);
    h.Tap(0.5f, 0.3f);
    h.Frames(5);
    // Then the item in range is freed onto a dynamic body on the falling layer; the far one
    // stays static.
    EXPECT_TRUE(near->PhysicsEnabled());
    ASSERT_NE(near->Rigidbody(), nullptr);
    EXPECT_FALSE(near->Rigidbody()->isKinematic());
    EXPECT_EQ(near->gameObject()->layer(), layers::kFalling);
    // The object's layer and the layer of its body are kept apart, and collisions go by the
    // body's, so both are checked.
    EXPECT_EQ(physics.physics().GetLayer(physics.BodyOf(near->gameObject())), layers::kFalling);
    EXPECT_EQ(bodyType(near), BodyType::Dynamic);
    EXPECT_FALSE(far->PhysicsEnabled());
    EXPECT_EQ(far->Rigidbody(), nullptr);
    EXPECT_EQ(bodyType(far), BodyType::Static);
    // Registry order is enable order.
    const auto& items = SuckableItem::Instances();
    // A position in the registry; an item that is missing gets the list's size, which makes the
    // comparison below fail for the near one.
    auto pos = [&](SuckableItem* i) { return std::find(items.begin(), items.end(), i) - items.begin(); };
    EXPECT_LT(pos(near), pos(far));
}

// Past the last pattern a level gets a drawn layout. The draw must depend on the level alone and
// must not disturb the random sequence the rest of the game uses.
TEST(Gameplay, RandomLayoutIsDeterministicAndLeavesTheGeneratorAlone) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    LevelManager* lm = GameManager::gm->levelManager;
    // 41 empty entries stand for patterns 0 to 40, which makes 40 the highest level to draw from.
    lm->unlockData[0].weaponToUnlockAtEolPerLevel.assign(41, WeaponsToUnlock::None);
    ASSERT_EQ(lm->maxLevel(), 40);
    Random::InitState(77);
    // A copy of the whole generator state; equality later proves that no number was taken from the
    // shared sequence.
    const Rng::State before = Random::state();
    lm->level = LevelIndicesHelper::GetLevelIndexIncludingBonus(41);
    const int first = lm->GenerateRandomLevel();
    EXPECT_EQ(Random::state(), before);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 40);
    // The same level gives the same layout, so a retry is played on the ground the player already
    // knows.
    EXPECT_EQ(lm->GenerateRandomLevel(), first);
    // Other levels spread over the range.
    std::set<int> seen;
    // 39 levels are drawn; more than ten different results rule out a draw that hardly depends on
    // the level.
    for (int n = 41; n < 80; ++n) {
        lm->level = LevelIndicesHelper::GetLevelIndexIncludingBonus(n);
        seen.insert(lm->GenerateRandomLevel());
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_EQ(Random::state(), before);
}

// The list holds ordinary levels only, while callers use level indices that count the bonus levels
// as well, so both directions of the mapping are checked.
TEST(Gameplay, WeaponUnlockIndicesSkipBonusLevels) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    LevelManager* lm = GameManager::gm->levelManager;
    auto& list = lm->unlockData[0].weaponToUnlockAtEolPerLevel;
    list.assign(12, WeaponsToUnlock::None);
    // With bonus levels at indices 3 and 8, entry 7 belongs to index 9 and entry 9 to index 11.
    // The lookup must return 9, the first of the two.
    list[7] = WeaponsToUnlock::Pistol;
    list[9] = WeaponsToUnlock::Pistol;
    EXPECT_EQ(lm->GetIndexIncludingBonusForWeaponToUnlock(static_cast<int>(WeaponsToUnlock::Pistol)), 9);
    // -1 means no weapon and comes back as -1, as does a weapon that is not in the list.
    EXPECT_EQ(lm->GetIndexIncludingBonusForWeaponToUnlock(-1), -1);
    EXPECT_EQ(lm->GetIndexIncludingBonusForWeaponToUnlock(static_cast<int>(WeaponsToUnlock::Jet)), -1);
    EXPECT_EQ(lm->GetWeaponUnlockIndex(9), static_cast<int>(WeaponsToUnlock::Pistol));
    EXPECT_EQ(lm->GetWeaponUnlockIndex(8), -1);   // a bonus level
    EXPECT_EQ(lm->GetWeaponUnlockIndex(40), -1);  // past the list
}

TEST(Gameplay, MissingLayoutFallsBackWithALoggedError) {
    Content c;
    // Removed before the harness starts, so the loader meets the gap on its first load.
    std::filesystem::remove(c.dir.File("levelPatterns/Level_5.json"));
    HarnessOptions o = Options(c);
    o.testLevel = 6;  // pattern 5
    // Created before the harness so that it is listening when the level is loaded.
    LogCapture log;
    GameHarness h(o);
    WaitForStart(h);
    EXPECT_TRUE(log.Contains("level layout \"levelPatterns/Level_5\" is missing"));
    // The first ordinary layout stands in, and the level is playable.
    EXPECT_EQ(GameManager::gm->levelManager->loadedPath, "levelPatterns/Level_1");
    EXPECT_FALSE(GameManager::gm->levelManager->weapons.empty());
}

TEST(Gameplay, HugeSavedLevelIndexIsHeldToThePlayableRange) {
    Content c;
    LogCapture log;
    GameHarness h(Options(c));
    // Marks the tutorial as won, without which the saved index would not be used. Both values are
    // in place before the first frame.
    SaveManager::SaveInt("Level0", 1);
    SaveManager::SaveInt("level", std::numeric_limits<int>::max());
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    EXPECT_TRUE(log.Contains("saved level index 2147483647 is out of range"));
    EXPECT_EQ(gm->levelManager->level, LevelIndicesHelper::kMaxLevelIndex);
    // The corrected index is written back, so the next launch starts from a valid one.
    EXPECT_EQ(SaveManager::LoadInt("level", 0), LevelIndicesHelper::kMaxLevelIndex);
    EXPECT_FALSE(gm->levelManager->weapons.empty());
    h.Tap(0.5f, 0.3f);
    EXPECT_TRUE(gm->started);
}

// The service is told to send its reward event twice, and the gateway has to pay its caller once
// all the same.
TEST(Gameplay, RewardedAdPaysOnceEvenWhenTheServiceRepeatsTheReward) {
    Content c;
    HarnessOptions o = Options(c);
    o.service.duplicateRewardedEvent = true;
    GameHarness h(o);
    WaitForStart(h);
    int paid = 0;
    GameManager::gm->ShowRV([&paid] { ++paid; }, "Hourglass");
    h.Frames(10);
    int rewardedEvents = 0;
    // Counts the events in the journal first, to prove that the repeat really arrived and the
    // single payment is not just a single event.
    for (const std::string& line : h.Journal())
        if (line.find("\"dir\":\"event\",\"kind\":\"rewarded\",\"op\":\"rewarded\"") != std::string::npos)
            ++rewardedEvents;
    EXPECT_EQ(rewardedEvents, 2);
    EXPECT_EQ(paid, 1);
    // The next ad pays its own callback, once.
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm->CheckForRvOrHighValueAdAvailable(); }, 3));
    int second = 0;
    GameManager::gm->ShowRV([&second] { ++second; }, "Revive");
    h.Frames(10);
    // The first callback must be gone by now, or the second reward would pay it again.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(second, 1);
}

// Asks for an ad while there is none, then lets the service fill at 4 s and counts how often the
// listeners are told.
TEST(Gameplay, NoRewardedAdGrantsNothingAndTellsListenersWhenOneArrives) {
    Content c;
    HarnessOptions o = Options(c);
    auto& rewarded = o.service.ad(AdKind::Rewarded);
    rewarded.fill = false;
    rewarded.fillChanges = {{4.0, true}};
    GameHarness h(o);
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    int told = 0, paid = 0;
    gm->rewardedAds.OnRVAvailabiltyChanged.Subscribe([&told] { ++told; });
    gm->ShowRV([&paid] { ++paid; }, "Revive");
    // The failed show tells the listeners at once and starts the wait for an ad.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(gm->IsWaitingForRvAvailability());
    ASSERT_TRUE(h.RunUntil([gm] { return !gm->IsWaitingForRvAvailability(); }, 10));
    EXPECT_EQ(told, 3) << "the show, the service's fill at 4 s, the poll finding it";
    h.Frames(5);
    // The refused request is dropped: an ad that arrives later must not pay for it.
    EXPECT_EQ(paid, 0);
}

// The upgrade buttons' ad faces carry a spinner while the service has no rewarded ad to
// play; it goes the moment the service reports one, with no tap and no poll.
TEST(Gameplay, UpgradeSpinnerFollowsTheServiceFill) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    auto& rewarded = o.service.ad(AdKind::Rewarded);
    rewarded.fill = false;
    // An ad arrives at 5 s and is lost again at 9 s, so the spinner has to go and come back.
    rewarded.fillChanges = {{5.0, true}, {9.0, false}};
    GameHarness h(o);
    WaitForStart(h);
    h.RunSeconds(0.5);
    World& w = h.world();
    const char* buttons[] = {"Timer", "Size", "Power"};
    // Returns the visible ad faces first and the visible spinners second, which lets the test see
    // a spinner go while its face stays.
    auto spinners = [&w, &buttons] {
        int shown = 0, faces = 0;
        for (const char* b : buttons) {
            const std::string face = std::string("Canvas/UpgradePanel/") + b + "UpgradeButton/AdFace";
            GameObject* ad = w.Find(face);
            GameObject* spinner = w.Find(face + "/RvLoading");
            if (ad && ad->activeInHierarchy()) ++faces;
            if (spinner && spinner->activeInHierarchy()) ++shown;
        }
        return std::pair{faces, shown};
    };
    // With no coins the three buttons offer an ad in place of a price, so their ad faces are on
    // show.
    ASSERT_EQ(GameManager::gm->coinManager->GetTotalCurrencyOwned(), 0) << "nothing is affordable";
    EXPECT_EQ(spinners(), std::pair(3, 3)) << "no fill: every ad face shows its spinner";
    ASSERT_TRUE(h.RunUntil([&] { return spinners().second == 0; }, 6));
    EXPECT_GT(h.GameTime(), 4.9) << "hidden when the fill arrived, not before";
    EXPECT_EQ(spinners().first, 3) << "the ad faces stay";
    // The loss comes four seconds after the fill, within the six allowed.
    ASSERT_TRUE(h.RunUntil([&] { return spinners().second == 3; }, 6)) << "the fill went again";
}

// The second press falls into the first one's movement. If it were taken, the camera would not end
// one zoom step away from its start.
TEST(Gameplay, ZoomToggleIgnoresASecondPressAndIsRestoredAtLaunch) {
    Content c;
    {
        GameHarness h(Options(c));
        WaitForStart(h);
        CameraController* cam = GameManager::gm->cam;
        const Vec3 start = cam->transform()->localPosition();
        cam->ZoomOutButton();
        cam->ZoomOutButton();
        h.RunSeconds(0.6);
        const float moved = (cam->transform()->localPosition() - start).Length();
        EXPECT_NEAR(moved, cam->zoomOutButtonMag, 1e-3);
        // The new view is saved with the press, ready for the next launch.
        EXPECT_EQ(SaveManager::LoadInt("ZoomValue", 0), 1);
    }
}

// The saved view must be in place as the scene opens. After two frames an animated zoom would
// still be running, and isZooming would show it.
TEST(Gameplay, ZoomedOutAtLaunchOpensFarWithoutAnimation) {
    Content c;
    HarnessOptions o = Options(c);
    GameHarness h(o);
    SaveManager::SaveInt("ZoomValue", 1);  // before the scene's first frame
    h.Frames(2);
    CameraController* cam = GameManager::gm->cam;
    EXPECT_TRUE(cam->isZoomedOut);
    EXPECT_FALSE(cam->isZooming);
    EXPECT_TRUE(h.JournalHas("Menu:Level_1:Attempt_1:ZoomOut"));
}

// A zoom step moves the camera along its offset from its parent, so the case with no offset is
// checked beside an ordinary one.
TEST(Gameplay, CameraAtItsParentDoesNotMoveOnAZoomStep) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    CameraController* cam = GameManager::gm->cam;
    cam->transform()->SetLocalPosition({});
    // With a zero offset there is no direction to move in, and the position must stay exactly as
    // it was.
    cam->InstantZoomOut(false);
    EXPECT_EQ(cam->transform()->localPosition(), Vec3{});
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->ZoomOut(true, true);
    h.RunSeconds(0.6);
    // The offset points along negative z, so the step makes z smaller: from -10 by 7.5 times the
    // boosted step.
    EXPECT_NEAR(cam->transform()->localPosition().z, -10 - 7.5f * cam->boostedZoomOutMag, 1e-3);
}

TEST(Gameplay, PauseShorterThanTenMinutesReportsTheResume) {
    Content c;
    GameHarness h(Options(c));
    WaitForStart(h);
    h.world().SendApplicationPause(true);
    // Moves the wall clock without running frames, as it does for an app in the background. 120 s
    // are well under the ten minutes.
    UtcClock::Advance(120);
    h.world().SendApplicationPause(false);
    EXPECT_TRUE(h.JournalHas("\"paused:True\""));
    EXPECT_TRUE(h.JournalHas("\"paused:False\""));
}

TEST(Gameplay, NewItemSizesShrinkWeaponsByKindFromTheirOwnFolder) {
    Content c;
    // Written into the switch's own folder alone, so the loaded path shows which folder was used.
    // Kind 5 is the pistol and kind 0 the bullet.
    c.dir.Write("LevelPatternsNewItemsSizes/Level_0.json", LayoutJson(12, 20, {{5, {3, 3}}, {0, {-3, 3}}}));
    // The factor is the catalogue's: the pistol's (0.645 as shipped) is changed in the copy.
    const std::string weaponsPath = c.Root() + "/weapons/weapons.json";
    std::string weapons = ReadFile(weaponsPath);
    const std::string pistolFactor = "\"newItemsSizeFactor\": 0.645";
    // The replacement below needs a match, so a catalogue with another factor stops the test here.
    ASSERT_NE(weapons.find(pistolFactor), std::string::npos);
    // A value that differs from the shipped one proves that the factor is read from the file and
    // not built into the code.
    weapons.replace(weapons.find(pistolFactor), pistolFactor.size(), "\"newItemsSizeFactor\": 0.5");
    c.dir.Write("weapons/weapons.json", weapons);
    HarnessOptions o = Options(c);
    o.boot = true;
    o.service.remoteVariables["B_NEW_ITEMS_SIZES_PROGRESSION"] = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 10));
    LevelManager* lm = GameManager::gm->levelManager;
    EXPECT_EQ(lm->loadedPath, "LevelPatternsNewItemsSizes/Level_0");
    ASSERT_EQ(lm->weapons.size(), 2u);
    for (Weapon* w : lm->weapons) {
        // The bullet keeps its full size, which shows that the factor goes by kind.
        const float expected = w->type() == WeaponType::Pistol ? 0.5f : 1.0f;
        EXPECT_NEAR(w->transform()->localScale().x, expected, 1e-5) << w->gameObject()->name();
    }
    // A spawner whose kind has no template places nothing; the first listed template wins.
    WeaponDataContainer only;
    GameObject* first = h.world().Create("FirstBullet");
    // Lists the bullet twice, the second time without a template, so taking the last entry would
    // give null.
    only._data = {{WeaponType::Bullet, first}, {WeaponType::Bullet, nullptr}};
    GameManager::gm->weaponData = &only;
    EXPECT_EQ(GameManager::gm->FetchWeaponByType(WeaponType::Bullet), first);
    GameObject* spot = h.world().Create("Spawner");
    // Kept inactive until its type is set, because the spawner does its work when it is enabled.
    spot->SetActive(false);
    auto* spawner = spot->AddComponent<WeaponSpawner>();
    spawner->type = WeaponType::Pistol;
    spot->SetActive(true);
    // The container above has no entry for a pistol.
    EXPECT_EQ(spawner->spawned(), nullptr);
}

// A checker over one material of a kind that needs hole size 0.2.
struct GreyFixture {
    explicit GreyFixture(GameHarness& h) {
        GameObject* o = h.world().Create("Checker");
        checker = o->AddComponent<WeaponSizeChecker>();
        material = std::make_shared<Material>();
        // The fixture keeps its own share of the material, so its colour can still be read after
        // the checker is destroyed.
        checker->_weaponRefs.push_back({"Pistol", 0.2f, {{material}}});
    }
    WeaponSizeChecker* checker = nullptr;
    std::shared_ptr<Material> material;
};

// Materials are shared, so a colour left grey would reach the next level. The test greys one,
// restores it by size, greys it again and destroys the checker.
TEST(Gameplay, GreyOutFollowsTheHoleSizeAndIsUndoneOnDestroy) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {4, 4}}}));
    HarnessOptions o = Options(c);
    o.boot = true;
    o.testLevel = 1;
    o.service.remoteVariables["B_WEAPONS_GREY_FEEDBACK"] = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 10));
    GreyFixture f(h);
    const Color active = f.material->color;
    // 0.12 is below the 0.2 this kind needs.
    f.checker->CheckWeaponStatus(0.12f);
    EXPECT_NE(f.material->color, active);
    // A hole of exactly the needed size is enough.
    f.checker->CheckWeaponStatus(0.2f);
    EXPECT_EQ(f.material->color, active);
    // Grey once more, so that the destruction below has something to undo.
    f.checker->CheckWeaponStatus(0.12f);
    h.world().Destroy(f.checker->gameObject());
    // The destruction takes effect with the next frame.
    h.Frame();
    EXPECT_EQ(f.material->color, active);
}

TEST(Gameplay, GreyOutOffNeverTouchesMaterials) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {4, 4}}}));
    HarnessOptions o = Options(c);
    o.boot = true;
    o.testLevel = 1;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 10));
    GreyFixture f(h);
    // An unusual colour, so that any write would show, be it the grey or a restored original.
    const Color marked{0.1f, 0.2f, 0.3f, 1};
    f.material->color = marked;
    f.checker->CheckWeaponStatus(0.12f);
    EXPECT_EQ(f.material->color, marked);
    h.world().Destroy(f.checker->gameObject());
    h.Frame();
    EXPECT_EQ(f.material->color, marked);
}

// The hourglass lies at the hole's start and drops in by itself. The bullet is out of reach and
// keeps the level going.
TEST(Gameplay, SwallowedHourglassGivesExtraTimeThroughARewardedAd) {
    Content c;
    c.dir.Write(
        "levelPatterns/Level_1.json",
        "{\"ground\":{\"shape\":\"rect\",\"size\":[12,20]},\"holeStart\":[0,0],"
        "\"weapons\":[{\"kind\":0,\"at\":[4,8]}],\"pickups\":[{\"type\":\"hourglass\",\"at\":[0,0]}]}");
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    o.service.remoteVariables["B_HOURGLASS"] = true;
    // The remote switch reaches the test settings through the boot scene, so the run has to start
    // there.
    o.boot = true;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    // The event carries one-based numbers, so test level 1 reads Level_2.
    ASSERT_TRUE(h.RunUntil([&h] { return h.JournalHas("HourglassEaten:Level_2:Attempt_1"); }, 5));
    // 30 s, ticking down once a second, plus the 15 s of the reward.
    EXPECT_GT(gm->time, 30 + 15 - 6);
    EXPECT_EQ(h.world().Find("Hourglass"), nullptr);
    EXPECT_FALSE(gm->gameOver);
    EXPECT_TRUE(h.JournalHas("\"kind\":\"rewarded\",\"op\":\"show\",\"placement\":\"Hourglass\""));
    // The timer's fill runs out with the new time, not when the first 30 s are up.
    h.RunSeconds(33);
    // By now play has lasted more than 33 s, past the first 30 but short of the 45 that the reward
    // allows.
    ASSERT_FALSE(gm->gameOver);
    EXPECT_GT(gm->time, 0);
    EXPECT_GT(gm->timerDisplay.fillImage->fillAmount, 0.05f);
}

// Once play is over the hourglasses leave the level: the seconds of one swallowed then would
// come too late, so none asks for its video.
TEST(Gameplay, HourglassesLeaveTheLevelWhenPlayEnds) {
    Content c;
    // The hole starts at z = -8 and the hourglass lies at z = 6, so it cannot be swallowed before
    // play ends.
    c.dir.Write("levelPatterns/Level_1.json",
                "{\"ground\":{\"shape\":\"rect\",\"size\":[12,20]},\"holeStart\":[0,-8],"
                "\"weapons\":[{\"kind\":0,\"at\":[4,8]}],\"pickups\":[{\"type\":\"hourglass\",\"at\":[0,6]}]}");
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    o.service.remoteVariables["B_HOURGLASS"] = true;
    o.boot = true;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    GameObject* hourglass = h.world().Find("Hourglass");
    ASSERT_NE(hourglass, nullptr);
    EXPECT_TRUE(hourglass->activeInHierarchy());
    // The next tick of the timer finds no time left and ends play.
    gm->time = 0;
    ASSERT_TRUE(h.RunUntil([gm] { return gm->gameOver; }, 2));
    h.Frame();
    EXPECT_FALSE(hourglass->activeInHierarchy());
    // One that was already dropping in when time ran out gives no video either.
    gm->pc->Swallow(hourglass->GetComponent<SuckableItem>());
    // Time enough for a video request to show in the journal if one were made.
    h.RunSeconds(0.5);
    EXPECT_FALSE(h.JournalHas("\"kind\":\"rewarded\",\"op\":\"show\",\"placement\":\"Hourglass\""));
}

// The contrast cover shades the level under the start screen when its setting is on; a press
// goes through it to start play, and it fades out as play starts.
TEST(Gameplay, ContrastCoverFollowsItsSettingAndFadesAsPlayStarts) {
    Content c;
    // Both settings run through the same steps, so the run without the cover serves as the
    // comparison.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        HarnessOptions o = Options(c);
        o.testLevel = 1;
        o.service.remoteVariables["B_GAME_START_BACKGROUND_CONTRAST_ENABLED"] = on;
        o.boot = true;
        GameHarness h(o);
        WaitForStart(h);
        // Passing true includes inactive objects; with the setting off the cover is present but
        // inactive.
        auto* contrast = h.world().FindObjectOfType<GameStartBackgroundContrast>(true);
        ASSERT_NE(contrast, nullptr);
        GameObject* cover = contrast->gameObject();
        EXPECT_EQ(cover->transform()->parent()->gameObject()->name(), "Canvas");
        EXPECT_EQ(cover->activeSelf(), on);
        StartPlay(h);
        // Caught in the middle of the fade, where the opacity must be neither near full nor near
        // zero.
        h.RunSeconds(0.25);
        auto* group = cover->GetComponent<CanvasGroup>();
        if (on) {
            EXPECT_TRUE(cover->activeSelf());
            EXPECT_GT(group->alpha, 0.2f);
            EXPECT_LT(group->alpha, 0.8f);
        }
        // 0.65 s after the start the fade is over and the cover is switched off, in both runs.
        h.RunSeconds(0.4);
        EXPECT_FALSE(cover->activeSelf());
    }
}

// A losing run leaves its power as the best-power marker on the level's power bar; a won
// level (the record back at -1) shows none.
TEST(Gameplay, TheBestLosingRunsPowerMarksThePowerBar) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 2;
    GameHarness h(o);
    WaitForStart(h);
    EXPECT_FALSE(GameManager::gm->progressBar->bestAttackPowerSlider->gameObject()->activeSelf()) << "no run yet";
    // The record comes first and its removal second, so the second round shows that a marker once
    // visible goes away again.
    for (const int best : {2, -1}) {
        SCOPED_TRACE(best);
        SaveManager::SaveInt("BestScore", best);
        SaveManager::SaveInt("BestScoreValue", best == -1 ? -1 : 7);
        GameManager* gm = GameManager::gm;
        // The bar reads the record when a level is built, so the scene is loaded again after the
        // save.
        gm->RestartGame();
        ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 5));
        WaitForStart(h);
        WeaponCollectionProgressBar* bar = GameManager::gm->progressBar;
        ASSERT_EQ(bar->bestAttackPowerSlider->gameObject()->activeSelf(), best != -1);
        // There is no marker to read in the round without a record.
        if (best == -1) continue;
        EXPECT_FLOAT_EQ(bar->bestAttackPowerSlider->value(), 7);
        EXPECT_NE(bar->bestAttackPowerValue->text().find("7"), std::string::npos);
    }
}

// One layout holds every kind of pickup under test; the same level is loaded with the settings off
// and on, and the visible ones are counted.
TEST(Gameplay, PickupsShowOnlyWhereTheirSettingsLetThem) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json",
                "{\"ground\":{\"shape\":\"rect\",\"size\":[12,20]},\"holeStart\":[0,-8],"
                "\"weapons\":[{\"kind\":0,\"at\":[4,8]}],\"pickups\":["
                "{\"type\":\"key\",\"at\":[3,0]},{\"type\":\"trialSkin\",\"at\":[-3,0]},"
                "{\"type\":\"hourglass\",\"at\":[0,2]},{\"type\":\"hourglass\",\"at\":[0,4]},"
                "{\"type\":\"hourglass\",\"at\":[0,6]},"
                "{\"type\":\"letter\",\"at\":[-2,4],\"letter\":\"w\"},{\"type\":\"letter\",\"at\":[2,4],\"letter\":\"o\"}]}");
    // Looks at inactive objects too and counts those switched on, so a hidden pickup and a missing
    // one both give 0.
    auto count = [](const char* tag) {
        int n = 0;
        for (GameObject* o : World::Current().FindGameObjectsWithTag(tag, true)) n += o->activeSelf() ? 1 : 0;
        return n;
    };
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        HarnessOptions o = Options(c);
        o.testLevel = 1;
        o.boot = true;
        if (on) {
            o.service.remoteVariables["I_TREASURE_CHEST_KEY_FREQUENCY"] = -1;
            o.service.remoteVariables["B_HOURGLASS"] = true;
            // The layout has three hourglasses, so the limit must hide one.
            o.service.remoteVariables["I_NUMBER_OF_HOURGLASS_BY_LEVEL"] = 2;
            o.service.remoteVariables["B_LETTERS_COLLECTION"] = true;
        }
        GameHarness h(o);
        WaitForStart(h);
        GameManager* gm = GameManager::gm;
        EXPECT_EQ(count("Key"), on ? 1 : 0);
        EXPECT_EQ(count("Hourglass"), on ? 2 : 0);
        EXPECT_EQ(count("LetterCollectable"), on ? 2 : 0);
        EXPECT_EQ(h.JournalHas("\"placement\":\"Hourglass\""), on);
        // The trial skin follows the shop: shown when it has a skin to try (every level).
        const bool trial = gm->trialSkinAvailable && gm->trialSkinAvailable();
        EXPECT_EQ(count("SkinTrial"), trial ? 1 : 0);
        // The key taken on an earlier try of this level is not shown again.
        if (on) {
            // Matches the index of the level in play, which marks its key as already taken.
            SaveManager::SaveInt("ChestKeyLevel", 1);
            gm->RestartGame();
            ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 5));
            WaitForStart(h);
            EXPECT_EQ(count("Key"), 0);
            // The hourglasses are not tied to that record and come back on the retry.
            EXPECT_EQ(count("Hourglass"), 2);
        }
    }
}

// Calls the exit trigger and the magnet scan directly to check the two height conditions, which
// ordinary play would rarely bring about on their own.
TEST(Gameplay, DropOutAboveTheGroundAndMagnetCandidatesBelowThePointAreIgnored) {
    Content c;
    c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, {0.8f, 0}}, {0, {4, 8}}}));
    HarnessOptions o = Options(c);
    o.testLevel = 1;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    PlayerController* pc = gm->pc;
    Weapon* w = gm->levelManager->weapons[0];
    // Leaving the sphere while still at ground height changes nothing.
    pc->OnTriggerExit(w->gameObject());
    // The weapon stays in the level's list, so it can still be swallowed later.
    EXPECT_EQ(gm->levelManager->weapons.size(), 2u);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    // The item sits in the magnet's ring; with the attraction point above it, it is freed
    // but not pulled.
    pc->isMagnetActive = true;
    // One unit above the item, so it lies below the attraction point.
    pc->magnetAttractionPoint->SetLocalPosition({0, 1, 0});
    pc->MagnetScan();
    auto* item = w->gameObject()->GetComponent<SuckableItem>();
    EXPECT_TRUE(item->PhysicsEnabled());
    EXPECT_TRUE(pc->magnetizedItems.empty());
    // Now the point is below the ground and the item above it, so the same scan takes it up.
    pc->magnetAttractionPoint->SetLocalPosition({0, -0.3f, 0});
    pc->MagnetScan();
    EXPECT_EQ(pc->magnetizedItems.size(), 1u);
}

// Each row sets a quit time and a session count, starts the game and checks the new count and the
// event. 599 s away is one second short of a new session.
TEST(Gameplay, SessionEventAfterTenMinutesAwayOnly) {
    struct Row {
        int awaySeconds, sessionsBefore;
        const char* event;  // expected, or null for none
        int sessionsAfter;
    };
    const Row rows[] = {
        {599, 0, nullptr, 0},
        {700, 0, "\"Session:1:Started\",\"value\":700", 1},
        {700, 99, nullptr, 100},  // never past session 99
    };
    Content c;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sessionsBefore);
        // A new harness has its own data directory, so no row sees the save of the one before.
        GameHarness h(Options(c));
        // Stored in milliseconds, hence the factor. It is written before the first frame, where
        // the start-up will read it.
        SaveManager::SaveDate("LogoutTime", UtcClock::NowMs() - r.awaySeconds * 1000);
        SaveManager::SaveInt("Session", r.sessionsBefore);
        WaitForStart(h);
        EXPECT_EQ(SaveManager::LoadInt("Session", 0), r.sessionsAfter);
        // The last row raises the count to 100 yet expects no event, so the count and the report
        // are checked apart.
        if (r.event)
            EXPECT_TRUE(h.JournalHas(r.event));
        else
            EXPECT_FALSE(h.JournalHas("\"Session:"));
    }
}

TEST(Gameplay, OneLongSittingIsOneSessionAndALongBackgroundStartsAnother) {
    Content c;
    GameHarness h(Options(c));
    // An absence of 700 s makes this launch the first session.
    SaveManager::SaveDate("LogoutTime", UtcClock::NowMs() - 700 * 1000);
    WaitForStart(h);
    EXPECT_EQ(SaveManager::LoadInt("Session", 0), 1);
    // Level after level for half an hour: the old quit time is still the last one saved.
    for (int i = 0; i < 3; ++i) {
        // Three rounds of 700 s: the saved quit time gets older by more than ten minutes each
        // time, and still no session may start.
        UtcClock::Advance(700);
        // A marker: a new session would set it back to 0, as the long pause further down does.
        SaveManager::SaveInt("FirstSessionRV", 5);
        GameManager::gm->RestartGame();
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoadingController::IsLoading(); }, 10));
        WaitForStart(h);
    }
    EXPECT_EQ(SaveManager::LoadInt("Session", 0), 1);
    EXPECT_EQ(SaveManager::LoadInt("FirstSessionRV", 0), 5);
    EXPECT_FALSE(h.JournalHas("Session:2"));
    // The launch and three restarts.
    EXPECT_EQ(SaveManager::LoadInt("GameSessions", 0), 4);  // every start-screen visit counts
    // Ten minutes in the background is a new session, reported with the time away.
    h.world().SendApplicationPause(true);
    UtcClock::Advance(650);
    h.world().SendApplicationPause(false);
    EXPECT_EQ(SaveManager::LoadInt("Session", 0), 2);
    EXPECT_TRUE(h.JournalHas("\"Session:2:Started\",\"value\":650"));
    EXPECT_EQ(SaveManager::LoadInt("FirstSessionRV", 5), 0);
    // A short one is not.
    h.world().SendApplicationPause(true);
    // Measured from this pause alone; added to the 650 s before it, it would wrongly start a third
    // session.
    UtcClock::Advance(100);
    h.world().SendApplicationPause(false);
    EXPECT_EQ(SaveManager::LoadInt("Session", 0), 2);
}

// Lets the time run out on a bonus level with little or nothing swallowed and expects the player
// to move on all the same.
TEST(Gameplay, BonusLevelLoadsItsBonusLayoutAndAlwaysMovesOn) {
    Content c;
    c.dir.CopyContent({"Bonus Level Patterns"});
    HarnessOptions o = Options(c);
    o.testLevel = 3;
    GameHarness h(o);
    StartPlay(h);
    GameManager* gm = GameManager::gm;
    EXPECT_TRUE(gm->isBonusLevel);
    // On a bonus level the level's own index is kept, whereas an ordinary one gets its pattern
    // number.
    EXPECT_EQ(gm->levelManager->levelIndex, 3);
    EXPECT_EQ(gm->levelManager->loadedPath, "Bonus Level Patterns/Bonus_0");
    // Shown counting from 1, so index 3 reads 4.
    EXPECT_EQ(gm->bonusLevelText->text(), "LEVEL 4");
    EXPECT_EQ(gm->powerRequiredForThisLevel, 0);  // no target without the star system
    gm->time = 0;
    ASSERT_TRUE(h.RunUntil([gm] { return gm->gameOver; }, 2));
    CollectAtTheEnd(h);
    // Saved as the level ends (the test-level override replays index 3 on the reload).
    EXPECT_EQ(SaveManager::LoadInt("level", -1), 4);
    EXPECT_EQ(SaveManager::LoadInt("BonusCleared", 0), 1);
    ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 5));
    WaitForStart(h);
    // The default of 1 still stands: running out of time here is not a failed attempt.
    EXPECT_EQ(SaveManager::LoadInt("LevelAttempts", 1), 1);
}

// On a bonus level each swallowed item's coins fly out of the hole to the counter; they are
// counted as the level's earnings while they fly and the end screen pays them, once.
TEST(Gameplay, BonusLevelCoinsFlyToTheCounterAndArePaidOnce) {
    Content c;
    c.dir.CopyContent({"Bonus Level Patterns"});
    HarnessOptions o = Options(c);
    o.testLevel = 3;
    // The bot plays the level, since coins appear only when items are swallowed.
    o.autoplay = true;
    GameHarness h(o);
    WaitForStart(h);
    // The bot takes the plain coins (no multiplier video).
    h.world().FindObjectOfType<AutoplayBot>()->multiplierClaimChance = 0;
    GameManager* gm = GameManager::gm;
    CurrencyManager* coins = gm->coinManager;
    // Coins owned before the level, the base for the sums below.
    const int64_t before = coins->GetTotalCurrencyOwned();
    ASSERT_TRUE(h.RunUntil([coins] { return coins->CountedByFlights() > 0; }, 30));
    EXPECT_GT(h.world().FindObjectsOfType<Move3DObjectToUI>(false).size(), 0u) << "coins in the air";
    EXPECT_EQ(coins->GetTotalCurrencyOwned(), before) << "counted, not yet paid";
    ASSERT_TRUE(h.RunUntil([] { return FinishSequence::instance && FinishSequence::instance->endScreenShown; }, 90));
    FinishSequence* finish = FinishSequence::instance;
    // Coins still in the air would make the comparisons below depend on the moment they are made.
    ASSERT_TRUE(h.RunUntil([coins] { return coins->InFlight() == 0; }, 5));
    EXPECT_GT(finish->levelEarnings, 0);
    // Not an equality: the earnings may hold more than the coins that flew.
    EXPECT_GE(finish->levelEarnings, coins->CountedByFlights());
    EXPECT_EQ(coins->GetCurrentLevelEarnings(), finish->levelEarnings) << "each coin counted once";
    EXPECT_EQ(finish->coinsPaid, finish->levelEarnings);
    // Copied now, because the finish object belongs to the scene that is about to be replaced.
    const int64_t earned = finish->levelEarnings;
    ASSERT_TRUE(h.RunUntil([gm] { return GameManager::gm != gm; }, 30)) << "the bot carries on";
    // The saved amount must rise by the earnings exactly once; a second payment at the reload
    // would show here.
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), std::to_string(before + earned)) << "paid once";
}

// The bonus level's banner plays on the level's own start screen, not under the island map.
TEST(Gameplay, BonusBannerWaitsWhileTheIslandMapIsOpen) {
    struct Map : LevelMenuSeam {
        bool active = true;
        bool IsCustomLevel() const override { return false; }
        int FetchCustomLevel() const override { return 0; }
        void OnLevelBuilt() override {}
        bool IsMenuActive() const override { return active; }
        void StartHomeScreenStep() override {}
        bool HomeScreenStepDone() const override { return true; }
    };
    Content c;
    c.dir.CopyContent({"Bonus Level Patterns"});
    HarnessOptions o = Options(c);
    o.testLevel = 3;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
    GameManager* gm = GameManager::gm;
    ASSERT_TRUE(gm->isBonusLevel);
    int banners = 0;
    // Subscribed after the start-up has run, so a banner played before this is not counted.
    gm->onBonusLevelBanner.Subscribe([&banners] { ++banners; });
    Map map;
    LevelMenuSeam* menu = gm->levelMenuManager;
    gm->levelMenuManager = &map;
    gm->AnimateBonusLevelBanner();
    // With the map open the call must do nothing visible.
    EXPECT_EQ(banners, 0);
    map.active = false;
    gm->AnimateBonusLevelBanner();
    EXPECT_EQ(banners, 1);
    gm->levelMenuManager = menu;
}

// Texts put together from a word and a number are not covered by the plain label component, so
// they are checked on both kinds of level, into French and back.
TEST(Gameplay, TextsComposedInCodeFollowALanguageChange) {
    Content c;
    c.dir.CopyContent({"lang", "Bonus Level Patterns"});
    for (int level : {1, 3}) {  // an ordinary level, then the first bonus level
        SCOPED_TRACE(level);
        HarnessOptions o = Options(c);
        o.testLevel = level;
        o.boot = true;  // the localization manager lives from the boot scene
        GameHarness h(o);
        ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "Game"; }, 10));
        WaitForStart(h);
        ASSERT_NE(LocalizationManager::Instance, nullptr);
        GameManager* gm = GameManager::gm;
        // Collects the texts of the visible labels with the key Free, afresh on each call.
        auto freeLabels = [&h] {
            std::vector<std::string> out;
            // The labels on screen; one not shown yet takes the language when it first shows.
            for (LocalizedText_TMP* t : h.world().FindObjectsOfType<LocalizedText_TMP>(true))
                if (t->_key == "Free" && t->gameObject()->activeInHierarchy())
                    if (auto* text = t->gameObject()->GetComponent<Text>()) out.push_back(text->text());
            return out;
        };
        LocalizationManager::Instance->UpdateCurrentLanguage(LanguageCode::French);
        h.Frames(2);
        if (level == 3) {
            EXPECT_EQ(gm->bonusLevelText->text(), "NIVEAU 4");
        } else {
            EXPECT_EQ(gm->progressBar->levelAttemptLabel->text(), "TENTATIVE: 1");
            const std::vector<std::string> labels = freeLabels();
            // With an empty list the loop below would check nothing and pass.
            ASSERT_FALSE(labels.empty());
            for (const std::string& l : labels) EXPECT_EQ(l, "GRATUIT");
        }
        // The way back shows that the text is composed anew and not replaced once.
        LocalizationManager::Instance->UpdateCurrentLanguage(LanguageCode::English);
        h.Frames(2);
        if (level == 3)
            EXPECT_EQ(gm->bonusLevelText->text(), "LEVEL 4");
        else
            EXPECT_EQ(gm->progressBar->levelAttemptLabel->text(), "ATTEMPT: 1");
    }
}

TEST(Gameplay, TimelineIterationShowsOneOfTheThreeTimelines) {
    Content c;
    const char* names[] = {"Timeline", "TimelineA", "TimelineB"};
    // 1 and 2 pick the variants; 7 stands for a value out of range, which falls back to the first
    // timeline like 0.
    for (int iteration : {0, 1, 2, 7}) {
        SCOPED_TRACE(iteration);
        HarnessOptions o = Options(c);
        o.testLevel = 1;
        o.boot = true;  // the test settings are made in the boot scene
        o.service.remoteVariables["I_TIMELINE_ITERATION"] = iteration;
        GameHarness h(o);
        ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "Game"; }, 10));
        WaitForStart(h);
        GameManager* gm = GameManager::gm;
        const int shown = iteration == 1 || iteration == 2 ? iteration : 0;
        ASSERT_NE(gm->timeline, nullptr);
        EXPECT_EQ(gm->timeline->gameObject()->name(), names[shown]);
        EXPECT_EQ(gm->timelineRoot, gm->timeline->gameObject());
        // The two timelines that were not picked must be absent from the scene and not merely
        // hidden.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(h.world().Find(std::string("Canvas/") + names[i]) != nullptr, i == shown) << names[i];
        // The shown timeline's power bar is the one the hole's power fills.
        EXPECT_EQ(gm->progressBar->levelAttemptLabel->text(), "ATTEMPT: 1");
    }
}

// Sets the upgrade levels by hand, with no purchase, so the effect of an upgrade is checked apart
// from its price.
TEST(Gameplay, TimerUpgradeAddsItsGainAndUpgradesResetToLevelOne) {
    Content c;
    HarnessOptions o = Options(c);
    o.testLevel = 2;
    GameHarness h(o);
    WaitForStart(h);
    GameManager* gm = GameManager::gm;
    ASSERT_NE(gm->timerUpgrade, nullptr);
    const float before = gm->time;
    gm->timerUpgrade->SetLevel(2);
    gm->UpgradeTimer();
    // ValueAtLevel counts from 0, so upgrade level 2 is entry 1 and the gain is its difference
    // from entry 0.
    const float gain = gm->timerUpgrade->ValueAtLevel(1) - gm->timerUpgrade->ValueAtLevel(0);
    // With no gain the comparisons below would hold even if nothing had been added.
    ASSERT_GT(gain, 0);
    EXPECT_FLOAT_EQ(gm->time, before + gain);
    // The total grows along with the time left, so the timer's fill keeps its proportion.
    EXPECT_FLOAT_EQ(gm->_totalTime, before + gain);
    EXPECT_EQ(gm->timerUpgradeText->text(), "+" + std::to_string(static_cast<int>(gain)) + "s");
    EXPECT_TRUE(gm->timerUpgradeText->transform()->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(h.JournalHas("Upgrade:Level_3:Attempt_1:Timer:UpgradeLevel_2"));

    // A completed level puts every upgrade back to level 1, saved.
    gm->sizeUpgrade->SetLevel(4);
    gm->powerUpgrade->SetLevel(3);
    gm->ResetUpgradesToLevelOne();
    for (UpgradeSource* u : {gm->timerUpgrade, gm->sizeUpgrade, gm->powerUpgrade}) EXPECT_EQ(u->CurrentLevel(), 1);
    // The default of 0 tells a saved 1 from a value that was not saved.
    EXPECT_EQ(SaveManager::LoadInt("SizeUpgradeLevel", 0), 1);
    EXPECT_EQ(SaveManager::LoadInt("PowerUpgradeLevel", 0), 1);
}

TEST(Gameplay, TallScreenWidensTheView) {
    Content c;
    GameHarness h(Options(c));  // 540 x 1170: taller than 1.9 times its width
    WaitForStart(h);
    // 1170 / 540 is about 2.17, above the limit of 1.9, so the wide field of view applies.
    EXPECT_NEAR(GameManager::gm->cam->gameObject()->GetComponent<CameraComponent>()->fieldOfView, 70, 1e-4);
}

// Plays the shipped tutorial from the boot scene with no input from the test, which covers
// loading, play, the finale and the step to the next level in one run.
TEST(Gameplay, BotClearsTheTutorialLevel) {
    HarnessOptions o;  // the game's own content
    o.autoplay = true;
    o.boot = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->gameOver; }, 60));
    GameManager* gm = GameManager::gm;
    EXPECT_TRUE(gm->isLevel0);
    // The level ended because its weapons ran out and not because of the time.
    EXPECT_FALSE(gm->timeup);
    EXPECT_TRUE(gm->levelManager->weapons.empty());
    for (const char* e : {"\"FTUE:BeforeLoading\"", "\"FTUE:AfterLoading\"", "\"GameLaunched\"",
                          "\"op\":\"level_started\",\"level\":1", "\"GamePlay_Started\""})
        EXPECT_TRUE(h.JournalHas(e)) << e;
    // It then plays the finale, collects on the end state and goes on to level 1.
    ASSERT_TRUE(h.RunUntil(
        [] { return GameManager::gm && GameManager::gm->canStartGameplay && !GameManager::gm->isLevel0; },
        60));
    // Level 1 can be reached only if the win was saved and the scene loaded again.
    EXPECT_EQ(GameManager::gm->levelManager->level, 1);
}

// The hole reaches whatever lies on the ground, however near the border walls (which stand
// outside the ground's outline): a grown hole whose opening is wider than the range it scans,
// and a hole of the start size with a bullet pressed into the corner of the walls.
TEST(Gameplay, TheHoleReachesAWeaponInACorner) {
    struct Case {
        const char* name;
        // A size of 0 leaves the hole as the level starts it.
        float size;  // 0: the start size
        std::pair<float, float> at;
    };
    // The ground reaches to 6 and 10, so the first bullet lies one unit inside both edges and the
    // second only 0.35.
    const Case cases[] = {
        {"grown hole", 0.3f, {5, 9}},
        {"start size, against the walls", 0, {5.65f, 9.65f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Content c;
        // The bullet in the far right corner, and one far off so the level does not end.
        c.dir.Write("levelPatterns/Level_1.json", LayoutJson(12, 20, {{0, k.at}, {0, {-5, -9}}}));
        HarnessOptions o = Options(c);
        o.testLevel = 1;
        GameHarness h(o);
        StartPlay(h);
        GameManager* gm = GameManager::gm;
        if (k.size > 0) gm->pc->SetInitialScale(k.size);  // an opening wider than the range it scans
        SuckableItem* corner = gm->levelManager->weapons[0]->gameObject()->GetComponent<SuckableItem>();
        ASSERT_NE(corner, nullptr);
        // Steers without a finger, so the hole runs diagonally until the walls stop it.
        gm->joystick->SetScriptedAxes({1, 1});  // up and right on the screen: into that corner
        // Being freed by the range scan is enough; the bullet need not have been swallowed. On a
        // failure the message gives the place where the hole stopped.
        EXPECT_TRUE(h.RunUntil([corner] { return corner->PhysicsEnabled(); }, 8))
            << "the hole stopped at " << gm->pc->transform()->position().x << ", "
            << gm->pc->transform()->position().z;
    }
}

}  // namespace
}  // namespace sh::game
