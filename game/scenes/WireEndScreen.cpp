// The end screen a level ends on, over everything else on the canvas: it pays through the
// finish sequence's GrantCoins, whose coins fly to the wallet counters brought over it.

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/rewardscreen/EndScreenBuilder.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/scenes/GameBuild.h"

namespace sh::game {

void WireEndScreen(GameBuild& b) {
    EndScreen* screen = BuildEndScreen(b.world, b.canvas);
    auto grant = [](int64_t coins) {
        if (FinishSequence::instance) FinishSequence::instance->GrantCoins(coins);
    };
    screen->grantCoins = grant;
    screen->rewardMultiplier->grantCoins = grant;
    // The super multiplier's bonus gem, half a second after the video.
    screen->rewardMultiplier->flyBonusGem = [screen] {
        screen->Invoke("BonusGem", 0.5f, [] {
            if (GameManager::gm && GameManager::gm->diamondManager)
                GameManager::gm->diamondManager->SpawnCoins2D({0, 0, 0}, 1);
        });
    };
    if (b.gm) {
        for (CurrencyManager* wallet : {b.gm->coinManager, b.gm->diamondManager})
            if (wallet) screen->frontOnOpen.push_back(wallet->transform());
        if (b.gm->coinManager && b.gm->coinManager->_2DObjectParent)
            screen->frontOnOpen.push_back(b.gm->coinManager->_2DObjectParent);
    }
    if (b.finish) b.finish->endScreen = screen;
}

}  // namespace sh::game
