#pragma once
// The three start-screen upgrades as one group: redraws them together (their
// affordability follows the coin balance) and keeps the per-attempt flag of the ad
// upgrade. It lives with the scene, so the flag clears with the next attempt.

#include "engine/core/Behaviour.h"

namespace sh::game {

class IncrementalUpgrade;

class UpgradePanel : public Behaviour {
public:
    IncrementalUpgrade* timerUpgrade = nullptr;
    IncrementalUpgrade* sizeUpgrade = nullptr;
    IncrementalUpgrade* powerUpgrade = nullptr;
    // An upgrade was paid by a rewarded ad in this attempt.
    bool rvUpgradeUsed = false;

    UpgradePanel() = default;
    UpgradePanel(const UpgradePanel&) = delete;

    void UpdateVisuals();

    // What the stats feed: the level timer in seconds, the hole's start scale and the
    // weapons' power modifier (percent). Built-in table values when a button is missing.
    float TimerSeconds() const;
    float HoleStartSize() const;
    float PowerModifier() const;
};

}  // namespace sh::game
