// The autoplay bot (--autoplay): it plays through the same input path as a finger.

#include "engine/core/World.h"
#include "game/core/AutoplayBot.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void WireAutoplay(GameBuild& b) {
    if (!b.context.autoplay) return;
    auto* bot = b.world.Create("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->catalogue = b.res.catalogue;
    // Boss levels wait for a claim: the bot fights the boss on some and runs on the others.
    bot->offersToAnswer.push_back({"Canvas/BossLevelClaimPanel", "Canvas/BossLevelClaimPanel/Popup/ClaimButton",
                                   "Canvas/BossLevelClaimPanel/Popup/NoThanksButton", 0.5f});
    // A completed word's reward: claimed (free, or by its video), declined when no video plays.
    bot->afterPlayScreens.push_back({"Canvas/WordHuntRewardScreen",
                                     {"Canvas/WordHuntRewardScreen/Popup/ClaimButton",
                                      "Canvas/WordHuntRewardScreen/Popup/RvClaimButton",
                                      "Canvas/WordHuntRewardScreen/Popup/LoseItButton"}});
}

}  // namespace sh::game
