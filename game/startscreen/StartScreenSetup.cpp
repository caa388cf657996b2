/*
 * Turns saved progress, controller state and test settings into the visible start screen. LayOut
 * gathers them with ReadInput, passes them to the pure rules in LayOutStartScreen and applies the
 * resulting flags to the scene's objects and the controller. The result stays in `layout_`, where
 * the state dump and layout() read it. The dump entries are published in Awake, before a layout
 * exists, and withdrawn in OnDestroy.
 */
#include "game/startscreen/StartScreenSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"

namespace sh::game {

namespace {
// A null object is skipped, and SetActive is called only on a real change.
void Show(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

void StartScreenSetup::Awake() {
    PublishState();
}

void StartScreenSetup::OnDestroy() {
    StateDump::Withdraw(this);
}

// Each entry keeps a member pointer and reads `layout_` when asked, so one registration follows
// later layouts. Until LayOut has run `applied_` is false and every entry reports false. The
// readers capture `this`, which is why OnDestroy withdraws them.
void StartScreenSetup::PublishState() {
    auto flag = [this](const char* key, bool startscreen::StartScreenLayout::*field) {
        StateDump::Publish(this, key, [this, field] { return StateDump::Value(applied_ && layout_.*field); });
    };
    flag("startScreen.store", &startscreen::StartScreenLayout::storeButton);
    flag("startScreen.holeSkinShop", &startscreen::StartScreenLayout::holeSkinShop);
    flag("startScreen.weaponSkinShop", &startscreen::StartScreenLayout::weaponSkinShop);
    flag("startScreen.wheel", &startscreen::StartScreenLayout::wheelButton);
    flag("startScreen.chest", &startscreen::StartScreenLayout::chestButton);
    flag("startScreen.powerupPanel", &startscreen::StartScreenLayout::powerupPanel);
}

// With no controller the level, session and power-up fields keep the defaults of StartScreenInput.
startscreen::StartScreenInput StartScreenSetup::ReadInput() const {
    const ABTestValues& s = ABTest::Current();
    startscreen::StartScreenInput in;
    GameManager* gm = GameManager::gm;
    if (gm) {
        in.isLevel0 = gm->isLevel0;
        in.isBonusLevel = gm->isBonusLevel;
        in.session = gm->currentSession;
        in.powerupOnboarding = gm->powerupOnboarding;
        if (gm->levelManager) in.maxUnlockedLevel = gm->levelManager->GetMaxUnlockedLevel();
    }
    in.firstLaunch = LoadIntInRange(KEY_IS_FIRST_LAUNCH, 1, 0, 1) == 1;
    // An unset callback counts as done; the test also keeps an empty std::function from being
    // called, which would throw.
    in.onboardingDone = !onboardingDone || onboardingDone();
    in.unlockPlays = LoadIntInRange("UnlockPlays", 0, 0, kMaxSavedCount);
    in.tutorialLevelComplete = SaveManager::LoadBool(GameManager::KEY_TUTORIAL_LEVEL_COMPLETE, false);
    in.footerMenu = s.footerMenu;
    in.removeTutorialVideo = s.RemoveTutorialVideo;
    in.fortuneWheelIteration = s.FortuneWheelIteration;
    in.treasureChestKeyFrequency = s.treasure_chest_key_frequency;
    return in;
}

// The input is read once, before anything is saved, so the log still reports a first launch after
// its flag has been cleared below.
void StartScreenSetup::LayOut() {
    const startscreen::StartScreenInput in = ReadInput();
    // For example, session 3 with onboarding done, no footer bar, wheel iteration 0 and 3 unlock
    // plays shows the store, wheel and hole skins. In session 2 the same input shows none of the
    // three.
    layout_ = startscreen::LayOutStartScreen(in);
    applied_ = true;
    GameManager* gm = GameManager::gm;
    Show(upgradePanel, layout_.upgradePanel);
    Show(zoomButton, layout_.zoomButton);
    Show(vipButton, false);
    Show(fortuneWheelButton, layout_.wheelButton);
    // With the footer bar shown (outside the tutorial level) the bar stands in for the store
    // and the shops' buttons: its shop buttons open as the layout lets the shops show.
    if (!layout_.footerMenu) {
        Show(storeButton, layout_.storeButton);
        Show(holeSkinShopButton, layout_.holeSkinShop);
        Show(weaponSkinShopButton, layout_.weaponSkinShop);
    }
    // Set with or without the footer bar, since the bar's shop buttons depend on these flags too.
    if (gm) {
        gm->canShopShop = layout_.holeSkinShop;
        gm->canShowWeaponShop = layout_.weaponSkinShop;
    }
    if (layout_.starterPackAndDailyRewards && starterPackAndDailyRewards) starterPackAndDailyRewards();
    // The rules ask for this only on a first launch outside the tutorial level, so playing the
    // tutorial doesn't use up the first launch.
    if (layout_.saveLaunchDone) SaveManager::SaveInt(KEY_IS_FIRST_LAUNCH, 0);
    Log::Info("start screen: session ", in.session, in.firstLaunch ? " (first launch)" : "",
              layout_.storeButton ? ", store" : "", layout_.holeSkinShop ? ", hole skins" : "",
              layout_.weaponSkinShop ? ", weapon skins" : "", layout_.wheelButton ? ", wheel" : "",
              layout_.chestButton ? ", chest" : "");
}

}  // namespace sh::game
