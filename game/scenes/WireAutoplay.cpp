// The autoplay bot (--autoplay): it plays through the same input path as a finger.

#include <string>

#include "engine/core/World.h"
#include "game/core/AutoplayBot.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void WireAutoplay(GameBuild& b) {
    if (!b.context.autoplay) return;
    auto* bot = b.world.Create("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->catalogue = b.res.catalogue;
    // The tutorial video on a fresh install: watched, then confirmed.
    bot->popupsToClose.push_back({"Canvas/TutorialVideo", "Canvas/TutorialVideo/Popup/OkayButton"});
    // Boss levels wait for a claim: the bot fights the boss on some and runs on the others.
    bot->offersToAnswer.push_back({"Canvas/BossLevelClaimPanel", "Canvas/BossLevelClaimPanel/Popup/ClaimButton",
                                   "Canvas/BossLevelClaimPanel/Popup/NoThanksButton", 0.5f});
    // A completed word's reward: claimed (free, or by its video), declined when no video plays.
    bot->afterPlayScreens.push_back({"Canvas/WordHuntRewardScreen",
                                     {"Canvas/WordHuntRewardScreen/Popup/ClaimButton",
                                      "Canvas/WordHuntRewardScreen/Popup/RvClaimButton",
                                      "Canvas/WordHuntRewardScreen/Popup/LoseItButton"}});
    // The power-up combo after a run of failed attempts: taken about half of the time. It opens
    // after the boss-level claim and draws over it, so it is answered first.
    bot->offersToAnswer.insert(bot->offersToAnswer.begin(),
                               {"Canvas/PowerupComboPanel", "Canvas/PowerupComboPanel/Popup/ClaimButton",
                                "Canvas/PowerupComboPanel/Popup/CloseButton", 0.5f});
    // The onboarding's hand: the bot takes the free upgrades, the forced ones and the free magnet.
    bot->pointedAt = [] { return OnboardingManager::instance ? OnboardingManager::instance->PointedAt() : nullptr; };
    // Power-ups the bot owns a charge of: pressed on some levels, a little into play.
    for (const char* name : {"MagnetButton", "TimerButton", "SpeedButton"}) {
        const std::string button = std::string("Canvas/PowerupPanel/") + name;
        bot->playButtons.push_back({button, button + "/Count", 0.4f, 3});
    }
}

}  // namespace sh::game
