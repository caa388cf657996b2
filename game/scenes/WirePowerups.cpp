// The power-ups: the panel of three buttons, on the start screen from the session the
// power-ups are introduced at (the start screen's layout decides) and through play, out of the
// settings panel's way; the combo offer at level start; the status restored when the level is
// set; the magnet's ring and the speed puffs on the hole (back after a revive); the streak of
// failed attempts and the status cleared when the level ends.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/powerups/PowerUpButtonFeedback.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupVisuals.h"
#include "game/powerups/PowerupsBuilder.h"
#include "game/powerups/PowerupsManager.h"
#include "game/scenes/GameBuild.h"
#include "game/services/AudioManager.h"
#include "game/services/SettingsPanel.h"

namespace sh::game {

namespace {

// The magnet's reach drawn on the ground: a glowing ring under the hole's magnet effect.
void AddMagnetRing(GameBuild& b) {
    PlayerController* pc = b.hole;
    if (!pc || !pc->magnetVFX) return;
    GameObject* ring = b.world.Create("MagnetRing", pc->magnetVFX->transform());
    ring->transform()->SetLocalPosition({0, 0.03f, 0});
    ring->AddComponent<MagnetRing>()->hole = pc;
    if (!b.res.withMeshes) return;
    auto* r = ring->AddComponent<MeshRenderer>();
    r->SetMesh(std::make_shared<const MeshData>(mesh::Annulus(0.86f, 1.0f, 64)));
    // Saturated and see-through: it reads on the pale grounds and lets the items show.
    auto m = std::make_shared<Material>();
    m->color = Color(0.62f, 0.30f, 1.0f, 0.70f);
    m->blend = BlendMode::Transparent;
    m->lit = false;
    m->castShadows = false;
    m->receiveShadows = false;
    r->SetSharedMaterial(m);
    r->castShadows = false;
}

// The settings panel slides out from inside the start panel, which lies under the power-up
// panel: while it is open the power-up buttons fade out of its way and take no presses.
class PowerupPanelBehindSettings : public Behaviour {
public:
    static constexpr float kFade = 0.2f;  // seconds, the panel's own slide is about as long
    Handle<SettingsPanel> settings;
    CanvasGroup* group = nullptr;

    void Update() override {
        if (!group) return;
        const SettingsPanel* s = settings.Get();
        const bool open = s && s->_isPanelOpen;
        const float step = time().unscaledDeltaTime / kFade;
        group->alpha = open ? std::max(0.0f, group->alpha - step) : std::min(1.0f, group->alpha + step);
        group->blocksRaycasts = group->interactable = !open;
    }
};

void KeepBehindSettings(GameBuild& b, GameObject* powerupPanel) {
    Transform* found = b.startPanel ? b.startPanel->Find("SettingsPanel") : nullptr;
    SettingsPanel* settings = found ? found->gameObject()->GetComponent<SettingsPanel>() : nullptr;
    if (!powerupPanel || !settings) return;
    auto* keep = powerupPanel->AddComponent<PowerupPanelBehindSettings>();
    keep->settings = settings->handle<SettingsPanel>();
    keep->group = powerupPanel->GetComponent<CanvasGroup>();
    if (!keep->group) keep->group = powerupPanel->AddComponent<CanvasGroup>();
}

// Puffs left behind the hole while the speed power-up is on.
GameObject* AddSpeedPuffs(GameBuild& b) {
    PlayerController* pc = b.hole;
    if (!pc) return nullptr;
    GameObject* fx = b.world.Create("SpeedVFX", pc->transform());
    ParticleSettings s = particles::Puff(Color(0.45f, 0.90f, 1.0f, 0.80f));
    s.looping = true;
    s.playOnAwake = true;
    s.simulationSpace = SimulationSpace::World;
    s.rateOverTime = 30;
    s.bursts.clear();
    s.startLifetime = FloatRange{0.35f, 0.55f};
    s.startSpeed = FloatRange{0.1f, 0.3f};
    s.startSize = FloatRange{0.35f, 0.6f};
    // From the rim, so they trail off its edge rather than fill the opening.
    s.shape.type = EmitterShape::Sphere;
    s.shape.fromSurface = true;
    s.shape.radius = 1.1f;
    s.shape.position = {0, 0.15f, 0};
    s.gravityModifier = 0;
    fx->AddComponent<ParticleSystem>(s);
    fx->SetActive(false);
    return fx;
}

}  // namespace

void WirePowerups(GameBuild& b) {
    PowerupsManager* pm = BuildPowerups(b.world, b.canvas);
    b.powerups = pm;
    // The panel belongs with the start screen's buttons: over the start panel, under every
    // screen and popup opened over them (settings, shops, the boss-level claim).
    if (pm->powerupPanel && b.startPanel && b.startPanel->parent() == pm->powerupPanel->transform()->parent())
        pm->powerupPanel->transform()->SetSiblingIndex(b.startPanel->GetSiblingIndex() + 1);
    KeepBehindSettings(b, pm->powerupPanel);
    pm->speedPowerupVFX = AddSpeedPuffs(b);
    AddMagnetRing(b);
    for (Powerup* p : {pm->magnetPowerup, pm->timerPowerup, pm->speedPowerup}) {
        if (!p || !p->feedback) continue;
        p->feedback->onIconArrived = [] {
            if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::BonusItemCollect);
        };
    }

    GameManager* gm = b.gm;
    Handle<PowerupsManager> h = pm->handle<PowerupsManager>();
    gm->onLevelPrepared.Subscribe([h] {
        if (PowerupsManager* m = h.Get()) m->CheckPowerupStatus();
    });
    // The panel shows by the start screen's layout (WireStartScreenSetup); the combo offer is
    // considered once the start screen is set.
    gm->onStartScreenReady.Subscribe([h](int session) {
        if (PowerupsManager* m = h.Get()) m->CheckForPowerupCombo(session);
    });
    gm->onPlayStarted.Subscribe([h, gm] {
        PowerupsManager* m = h.Get();
        if (!m) return;
        if (m->powerupPopup) m->powerupPopup->SetActive(false);
        gm->_arePowerupsActive = m->PanelShown();
    });
    // Out of time, cleared or ended early: the panel goes.
    gm->onPlayEnded.Subscribe([h](bool) {
        PowerupsManager* m = h.Get();
        if (!m) return;
        m->ShowPanel(false);
        // The finale takes the hole over: no speed trail behind it there.
        if (m->speedPowerupVFX) m->speedPowerupVFX->SetActive(false);
    });
    // A revive plays on with what was on: the speed stays, and so does its trail.
    gm->onRevived.Subscribe([h] {
        PowerupsManager* m = h.Get();
        if (m && m->speedPowerupVFX && m->IsSpeedActive()) m->speedPowerupVFX->SetActive(true);
    });
    if (FinishSequence* finish = b.finish) {
        finish->onGoalSettled.Subscribe([h](bool missed) {
            if (PowerupsManager* m = h.Get()) m->SetAttempts(missed ? m->Attempts() + 1 : 0);
        });
        finish->onLevelEnded.Subscribe([h](bool) {
            if (PowerupsManager* m = h.Get()) m->ResetPowerupStatus();
        });
    }
}

}  // namespace sh::game
