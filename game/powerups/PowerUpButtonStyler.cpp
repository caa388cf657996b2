#include "game/powerups/PowerUpButtonStyler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/economy/RVLoadingOverlay.h"
#include "game/powerups/PowerupRules.h"
#include "game/ui/ButtonAnimator.h"

namespace sh::game {

namespace {
void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void PowerUpButtonStyler::Refresh() {
    const powerups::ButtonLook look = powerups::LookFor(isOnboarding, IsPowerUpActive, IsActivePowerUpSuper,
                                                        {PowerupsOwned, SuperPowerupsOwned});
    Show(freeIndicator, look.freeIndicator);
    Show(rvIcon, look.videoIcon);
    if (ownedCountText) {
        ownedCountText->SetText(look.countText);
        Show(ownedCountText->gameObject(), look.count);
    }
    Show(ownedCountBadge, look.count);
    Show(superIndicator, look.superMark);
    if (gemsCostText) Show(gemsCostText->gameObject(), false);
    if (rvLoadingOverlay) {
        // The cover lives under the video icon's face; it checks for an ad only while offered.
        rvLoadingOverlay->SetChecking(look.videoLoading);
    }
    Show(buttonOverlay, look.overlay);
    if (buttonAnimator) buttonAnimator->canBeClicked = look.clickable;
    // The onboarding's button stands in front of its neighbours (and of the dimming overlay).
    if (isOnboarding) transform()->SetAsLastSibling();
}

}  // namespace sh::game
