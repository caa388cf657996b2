// The end of a level attempt: the end state the finish sequence opens, whose button collects
// the coins (GrantCoins) and goes on to the next attempt.

#include "game/finish/FinishSequence.h"
#include "game/finish/MinimalEndScreen.h"
#include "game/scenes/GameBuild.h"

namespace sh::game {

void WireEndScreen(GameBuild& b) {
    MinimalEndScreen* view = BuildMinimalEndScreen(b.world, b.canvas);
    view->onCollect = [](int64_t coins, int) {
        if (FinishSequence::instance) FinishSequence::instance->GrantCoins(coins);
    };
    if (b.finish) b.finish->endScreen = view;
}

}  // namespace sh::game
