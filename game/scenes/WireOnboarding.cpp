// The onboarding: the upgrade walk-through and the forced upgrade on the start screen of an
// ordinary level, the power-up introduction at the session the power-ups arrive, and the
// demonstration card on the tutorial level's start screen. Its overlays dim the start screen
// under the popups that may open at start-up (the boss-level claim, the combo offer), so those
// stay answerable.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/UpgradePanel.h"
#include "game/finish/FinishSequence.h"
#include "game/onboarding/OnboardingBuilder.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/onboarding/OverlayGuard.h"
#include "game/onboarding/Tutorial.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupRules.h"
#include "game/powerups/PowerupsManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

void WireOnboarding(GameBuild& b) {
    GameManager* gm = b.gm;
    std::vector<IncrementalUpgrade*> upgrades;
    if (UpgradePanel* p = gm->upgradePanelController)
        for (IncrementalUpgrade* u : {p->timerUpgrade, p->sizeUpgrade, p->powerUpgrade})
            if (u) upgrades.push_back(u);
    PowerupsManager* pm = b.powerups;
    OnboardingManager* om = BuildOnboarding(b.world, gm->upgradePanel, upgrades, pm ? pm->powerupPanel : nullptr,
                                            pm ? pm->magnetPowerup : nullptr);

    // The start screen's front: just under the first start-up popup.
    GameObject* front = UiRect(b.world, b.canvas, "StartScreenFront", {0, 0}, {0, 0});
    for (int i = 0; i < b.canvas->childCount(); ++i)
        if (b.canvas->GetChild(i)->gameObject()->name() == "BossLevelClaimPanel") {
            front->transform()->SetSiblingIndex(i);
            break;
        }
    Handle<GameObject> frontHandle = front->handle();
    om->bringToFront = [frontHandle](Transform* panel) {
        GameObject* f = frontHandle.Get();
        if (!f || !panel || panel->parent() != f->transform()->parent()) return;
        const int at = f->transform()->GetSiblingIndex();
        panel->SetSiblingIndex(panel->GetSiblingIndex() < at ? at - 1 : at);
    };

    Handle<OnboardingManager> h = om->handle<OnboardingManager>();
    b.onboardingDone = [h] {
        OnboardingManager* m = h.Get();
        return !m || m->IsOnboardingDone();
    };
    for (IncrementalUpgrade* u : upgrades) {
        u->onFreeStepTaken.AddListener([h] {
            if (OnboardingManager* m = h.Get()) m->IncrementOnboarding();
        });
        u->onPurchased.AddListener([h] {
            if (OnboardingManager* m = h.Get()) m->ResetSessionsWithoutUpgrade();
        });
    }
    if (pm)
        for (Powerup* p : {pm->magnetPowerup, pm->timerPowerup, pm->speedPowerup})
            if (p) p->onClicked.Subscribe([h] {
                if (OnboardingManager* m = h.Get()) m->HidePowerupOnboarding();
            });

    // The footer bar draws over the overlays and the start-up popups: it waits, dimmed, while
    // one shows.
    auto* guard = b.world.Create("OnboardingOverlayGuard")->AddComponent<OverlayGuard>();
    if (b.canvas) guard->root = b.canvas->gameObject()->handle();
    guard->guardedPaths = {"FooterMenu"};
    guard->popupPaths = {"BossLevelClaimPanel", "PowerupComboPanel"};
    guard->overlayShown = [h] {
        OnboardingManager* m = h.Get();
        return m && m->OverlayShown();
    };

    Tutorial* demo = BuildTutorial(b.world, b.canvas, b.context.renderer);
    GameObject* demoCard = demo->gameObject();
    Handle<GameObject> demoHandle = demoCard->handle();
    Handle<PowerupsManager> hp = pm ? pm->handle<PowerupsManager>() : Handle<PowerupsManager>{};
    b.tutorialCanvas = demoCard;  // shown by the tutorial level's screen (WireTutorialVideo)
    gm->onStartScreenReady.Subscribe([h, hp, gm](int session) {
        OnboardingManager* m = h.Get();
        if (!m || gm->isLevel0) return;
        m->CheckForOnboarding();
        PowerupsManager* p = hp.Get();
        if (p && p->PanelShown() && powerups::IntroductionDue(session, gm->powerupOnboarding)) m->ShowPowerupOnboarding();
    });
    gm->onPlayStarted.Subscribe([h, demoHandle] {
        if (GameObject* card = demoHandle.Get()) card->SetActive(false);
        if (OnboardingManager* m = h.Get()) m->IncrementSessionsWithoutUpgrade();
    });
    if (b.finish)
        b.finish->onLevelEnded.Subscribe([h](bool completed) {
            if (OnboardingManager* m = h.Get(); m && completed) m->ResetSessionsWithoutUpgradePlayerPref();
        });
}

}  // namespace sh::game
