// The star rating: earned from the hole's power during play, kept at the level's completion,
// read by the finish's revive check and the finales' outcome. With stars on, the first star is
// the level's target: the power bar's target-reached pulse and label come with it.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgressBar.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/scenes/GameBuild.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

void WireStars(GameBuild& b) {
    auto* host = b.world.Create("StarSystem")->AddComponent<StarSystemHost>();
    if (b.hole)
        b.hole->onPowerChanged.Subscribe([host](float total) { host->OnPowerChanged(total); });
    GameManager* gm = b.gm;
    host->stars.onStarEarned.Subscribe([gm](int count) {
        if (count != 1 || !gm || gm->targetPowerReached) return;
        gm->targetPowerReached = true;
        if (WeaponCollectionProgressBar* bar = gm->progressBar) {
            bar->PlayTargetPowerReachedAnimation();
            bar->SetTargetPowerReachedText();
        }
    });
    if (b.finish) {
        b.finish->collectedStars = [host] { return host->stars.GetCollectedStars(); };
        b.finish->onLevelCompleted.Subscribe([host] { host->SaveIfImproved(); });
    }
}

}  // namespace sh::game
