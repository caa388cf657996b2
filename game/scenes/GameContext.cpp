/*
 * Keeps one process-wide GameContext, built on first use and shared.
 */
#include "game/scenes/GameContext.h"

namespace sh::game {

GameContext& GameContext::Current() {
    static GameContext context;
    return context;
}

}  // namespace sh::game
