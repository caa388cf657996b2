/*
 * Passes redraws to whichever of the three upgrade buttons are set and reads the upgrade values
 * from them, with the built-in table standing in for a missing button.
 */
#include "game/economy/UpgradePanel.h"

#include "game/economy/IncrementalUpgrade.h"

namespace sh::game {

void UpgradePanel::UpdateVisuals() {
    for (IncrementalUpgrade* u : {timerUpgrade, sizeUpgrade, powerUpgrade})
        if (u) u->UpdateVisuals();
}

float UpgradePanel::TimerSeconds() const {
    // Entry 0 is level 1, so the fallback timer is 30.
    return timerUpgrade ? timerUpgrade->GetValue()
                        : DefaultUpgradeTable(UpgradeKind::Timer).GetValue(0, false);
}

float UpgradePanel::HoleStartSize() const {
    return sizeUpgrade ? sizeUpgrade->GetValue() : DefaultUpgradeTable(UpgradeKind::Size).GetValue(0, false);
}

float UpgradePanel::PowerModifier() const {
    return powerUpgrade ? powerUpgrade->GetValue()
                        : DefaultUpgradeTable(UpgradeKind::Power).GetValue(0, false);
}

}  // namespace sh::game
