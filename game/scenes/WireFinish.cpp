// The finish of a level: the sequence that takes over when play ends, its time-up banner and
// the finale's weapon buttons with the skip button.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/finish/WeaponPanel.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

void WireFinish(GameBuild& b) {
    auto* finish = b.world.Create("FinishSequence")->AddComponent<FinishSequence>();
    finish->rewardsList = b.res.tables.rewardsList;
    finish->weaponsPanel = BuildWeaponPanel(b.world, b.canvas, b.context.renderer);
    if (GameObject* skip = finish->weaponsPanel->skipButton) {
        if (auto* button = skip->GetComponent<Button>())
            button->onClick.AddListener([] {
                if (FinishSequence::instance) FinishSequence::instance->Skip();
            });
        if (Transform* label = skip->transform()->Find("Label")) label->gameObject()->AddComponent<LocalizedText_TMP>("Skip");
    }
    // The banner waits off screen to the left and slides in when play ends.
    Text* banner = UiLabel(b.world, b.canvas, "TimeUpText", "TIME'S UP!", 120, {-3000, 250}, {1000, 180});
    banner->color = style::kCoin;
    banner->gameObject()->AddComponent<LocalizedText_TMP>("TimeUp");
    banner->gameObject()->SetActive(false);
    finish->timeUpText = banner;
    GameObject* confetti = b.world.Create("WinConfetti");
    ParticleSettings cf = particles::Confetti();
    cf.playOnAwake = false;
    cf.bursts = {{0.0f, 90}, {0.2f, 70}, {0.45f, 50}};
    finish->confettiFx = confetti->AddComponent<ParticleSystem>(cf);
    confetti->SetActive(false);
    if (b.canvas) finish->winCanvas = b.canvas->gameObject()->GetComponent<Canvas>();
    b.gm->onPlayEnded.Subscribe([](bool timeup) {
        if (FinishSequence::instance) FinishSequence::instance->StartFinishSequence(timeup);
    });
    b.finish = finish;
}

}  // namespace sh::game
