// The start screen's set-up: at each start-up, once the session is counted, which of the start
// screen's buttons show (store, skin shops, fortune wheel, chest) by the player's launch,
// session and progress. It takes the buttons the other areas put on the start panel; those
// not in the scene (the wheel until it lands) are skipped.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/chestroom/ChestRewardHandler.h"
#include "game/core/GameManager.h"
#include "game/dailyrewards/DailyRewardsHandler.h"
#include "game/powerups/PowerupsManager.h"
#include "game/scenes/GameBuild.h"
#include "game/startscreen/StartScreenSetup.h"
#include "game/tutorialvideo/TutorialVideo.h"

namespace sh::game {

void WireStartScreenSetup(GameBuild& b) {
    auto* setup = b.world.Create("StartScreenSetup")->AddComponent<StartScreenSetup>();
    auto find = [&b](const char* name) -> GameObject* {
        Transform* t = b.startPanel ? b.startPanel->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    };
    setup->storeButton = find("StoreButton");
    setup->holeSkinShopButton = find("SkinShopButton");
    setup->weaponSkinShopButton = find("WeaponShopButton");
    setup->fortuneWheelButton = b.fortuneWheelButton;
    setup->upgradePanel = b.gm->upgradePanel;
    setup->zoomButton = b.gm->zoomButton;
    setup->vipButton = find("VipButton");
    setup->onboardingDone = b.onboardingDone;
    if (ChestRewardHandler* chest = b.chestRewardHandler) {
        chest->showOnStartScreen = [setup] { return setup->Applied() && setup->layout().chestButton; };
    }
    // The daily rewards look at the row when the layout says so (otherwise when first opened).
    if (DailyRewardsHandler* daily = b.dailyRewardHandler) {
        daily->initOnStartUp = false;
        setup->starterPackAndDailyRewards = [h = daily->handle<DailyRewardsHandler>()] {
            if (DailyRewardsHandler* d = h.Get()) d->Init(false, false);
        };
    }
    // The power-up panel shows by the same layout (from the session `powerupOnboarding`).
    Handle<PowerupsManager> powerups = b.powerups ? b.powerups->handle<PowerupsManager>() : Handle<PowerupsManager>{};
    b.gm->onStartScreenLayout.Subscribe([setup, powerups] {
        setup->LayOut();
        if (PowerupsManager* p = powerups.Get()) p->ShowPanel(setup->layout().powerupPanel);
    });
    // The tutorial level: the video on a fresh install, or the playable tutorial's canvas.
    if (TutorialVideo* video = b.tutorialVideo) {
        Handle<TutorialVideo> hv = video->handle<TutorialVideo>();
        b.gm->onTutorialScreen.Subscribe([setup, hv] {
            if (TutorialVideo* v = hv.Get()) v->SetUp(setup->layout().videoTutorial);
        });
    }
}

}  // namespace sh::game
