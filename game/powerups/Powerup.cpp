/*
 * Turns taps, grants and restores on one power-up button into saved charges, an on state and a
 * redraw. The counts are not held in the object: they are read from the save through Charges(),
 * changed by the rules in PowerupRules and written with SetCharges(). The flags live in the object
 * and, together with the charges, decide what the next tap does. SetCharges() does not redraw, so
 * a change has to be followed by Refresh(), directly or through Activate().
 */
#include "game/powerups/Powerup.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/powerups/PowerUpButtonFeedback.h"
#include "game/powerups/PowerUpButtonStyler.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

// Reading can also write: a saved 2 with 5 super comes back as 2 with 2 and is stored that way, so
// the next read finds nothing to mend.
powerups::Charges Powerup::Charges() const {
    const int owned = SaveManager::LoadInt(OwnedKey(placementID), 0);
    const int super = SaveManager::LoadInt(SuperKey(placementID), 0);
    bool mended = false;
    const powerups::Charges c = powerups::Sanitize(owned, super, &mended);
    if (mended) {
        Log::Warning("power-ups: saved ", placementID, " charges ", owned, " (", super, " super) are not possible; ",
                     "kept as ", c.owned, " (", c.super, " super)");
        SaveManager::SaveInt(OwnedKey(placementID), c.owned);
        SaveManager::SaveInt(SuperKey(placementID), c.super);
    }
    return c;
}

void Powerup::SetCharges(powerups::Charges c) {
    const powerups::Charges safe = powerups::Sanitize(c.owned, c.super);
    SaveManager::SaveInt(OwnedKey(placementID), safe.owned);
    SaveManager::SaveInt(SuperKey(placementID), safe.super);
}

void Powerup::OnEnable() {
    Refresh();
}

void Powerup::PowerupClicked() {
    onClicked.Emit();
    const powerups::Charges c = Charges();
    // The same `c` feeds the decision and the spending below, so both work from one reading of the
    // save.
    const powerups::TapAction action = powerups::DecideTap(isOnboarding, isUpgradeUsed, isActivePowerUpSuper, c);
    switch (action) {
        case powerups::TapAction::None: return;
        case powerups::TapAction::ActivateFree:
            Refresh();
            // Cleared before the signals, so handlers and the redraw in Activate() already see an
            // ordinary button.
            isOnboarding = false;
            onOnboardingTaken.Emit();
            Activate(false);
            return;
        case powerups::TapAction::WatchVideo: {
            Refresh();
            GameManager* gm = GameManager::gm;
            if (!gm) return;
            gm->ShowRV([self = handle<Powerup>()] {
                // The callback may come after the button is gone or already switched on; in both
                // cases nothing is activated.
                if (Powerup* p = self.Get(); p && !p->isUpgradeUsed) p->Activate(false);
            }, "PowerUp_" + placementID);
            return;
        }
        default:
            // The spending is saved before activation, so the redraw in Activate() reads the
            // reduced count.
            SetCharges(powerups::AfterTap(action, c));
            Activate(powerups::ActivatesSuper(action));
            return;
    }
}

// The flags are set and the button redrawn before the signal, so a subscriber that calls back, for
// instance to GiveBack(), finds the final state.
void Powerup::Activate(bool isSuper) {
    isUpgradeUsed = true;
    isActivePowerUpSuper = isSuper;
    Refresh();
    onActivatedByButtonClick.Emit(isSuper);
}

void Powerup::MarkActivated(bool isSuper) {
    isUpgradeUsed = true;
    isActivePowerUpSuper = isSuper;
    Refresh();
}

// Only the charges change; the button stays on.
void Powerup::GiveBack(bool isSuper) {
    SetCharges(powerups::GiveBack(Charges(), isSuper));
    Refresh();
}

namespace {
// Counts stay far below the int limit however often charges are granted.
int Added(int have, int n) {
    // The sum is made in 64 bits because two large ints could overflow before the cap is applied.
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(have) + n, kMaxSavedCount));
}
}  // namespace

void Powerup::AddOwnedAmount(int n) {
    if (n <= 0) return;
    powerups::Charges c = Charges();
    c.owned = Added(c.owned, n);
    SetCharges(c);
    Refresh();
}

void Powerup::AddOwnedAmountSuper(int n) {
    if (n <= 0) return;
    powerups::Charges c = Charges();
    // Both counts rise by the same amount under the same cap, so super stays within owned.
    c.owned = Added(c.owned, n);
    c.super = Added(c.super, n);
    SetCharges(c);
    Refresh();
}

void Powerup::PowerUpWonVisual(Vec2 position, int amount) {
    if (feedback) feedback->Fly(position, amount);
}

void Powerup::PowerUpWonVisual(const RectTransform* from, int amount) {
    if (!feedback || !from) return;
    feedback->Fly(AnchoredPositionOver(from, feedback->_2DObjectParent), amount);
}

void Powerup::InitForOnboarding() {
    isOnboarding = true;
    Refresh();
}

void Powerup::Refresh() {
    const powerups::Charges c = Charges();
    for (PowerUpButtonStyler* s : {styler, stylerInPopup}) {
        if (!s) continue;
        s->PowerupsOwned = c.owned;
        s->SuperPowerupsOwned = c.super;
        s->IsPowerUpActive = isUpgradeUsed;
        s->IsActivePowerUpSuper = isActivePowerUpSuper;
        s->isOnboarding = isOnboarding;
        s->Refresh();
    }
}

}  // namespace sh::game
