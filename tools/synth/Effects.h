#pragma once
// Recipes for the game's sound effects. Each returns an unnormalised buffer at `rate`.

#include "tools/synth/Dsp.h"

namespace sh::synth {

// A round pop; `weight` 0 (lightest weapon) .. 12 (heaviest) lowers and lengthens it.
Buffer SwallowPop(int rate, int weight);
// A low thump layered under the heaviest swallows.
Buffer SwallowThud(int rate);
Buffer BonusCollect(int rate);
Buffer Coin(int rate);
Buffer UpgradeTimer(int rate);
Buffer UpgradePower(int rate);
Buffer UpgradeSize(int rate);
Buffer PowerupTimer(int rate);
Buffer PowerupMagnet(int rate);
Buffer Unlock(int rate);
Buffer Success(int rate);
Buffer SizeUp(int rate);
Buffer UiClick(int rate);
Buffer WheelTick(int rate);

}  // namespace sh::synth
