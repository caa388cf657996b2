// The revive offer the finish opens after a time-out short of the goal; it draws over the
// finish's banner and pays gems from the scene's gem wallet.

#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/revive/ReviveOffer.h"
#include "game/revive/ReviveOfferBuilder.h"
#include "game/scenes/GameBuild.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

void WireRevive(GameBuild& b) {
    ReviveOffer* offer = BuildReviveOffer(b.world, b.canvas);
    offer->gemWallet = b.gm->diamondManager;
    offer->firstStarPercent = [] {
        return StarSystemHost::instance ? StarSystemHost::instance->stars.GetStarPercent(0) : 30;
    };
    if (b.finish) b.finish->revive = offer;
}

}  // namespace sh::game
