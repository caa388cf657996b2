#pragma once
// The object layers the game names, in one place: freed level items fall on "Falling", the
// hole's bodies sit on "Hole", and interface elements on "UpgradeButton" keep a press from
// starting play.

#include "engine/core/Layers.h"

namespace sh::game::layers {

constexpr int kFalling = 6;
constexpr int kHole = 7;
constexpr int kUpgradeButton = 8;
constexpr const char* kFallingName = "Falling";
constexpr const char* kHoleName = "Hole";
constexpr const char* kUpgradeButtonName = "UpgradeButton";

inline void DefineGameLayers() {
    Layers::Define(kFalling, kFallingName);
    Layers::Define(kHole, kHoleName);
    Layers::Define(kUpgradeButton, kUpgradeButtonName);
}

// The upgrade-button layer, defined on first use (builders tested without the game scene).
inline int UpgradeButtonLayer() {
    if (Layers::NameToLayer(kUpgradeButtonName) < 0) Layers::Define(kUpgradeButton, kUpgradeButtonName);
    return Layers::NameToLayer(kUpgradeButtonName);
}

}  // namespace sh::game::layers
