#pragma once
// The arithmetic of the hole's growth: power thresholds per size step, the ring fill and the
// threshold that follows a size-up.

#include <vector>

namespace sh::game {

struct HoleGrowth {
    struct SizeCheck {
        float threshold = 0;      // t of the current step
        bool fromTable = false;   // t came from `upgradeRequirement`
        float remainder = 0;      // power modulo t (the ring's share)
        float fill = 0;           // ring fill 0..1
        bool sizeUp = false;      // power strictly above t
        float nextThreshold = 0;  // `playerHoleSizeUpThreshold` after the size-up
    };

    // The size check for `playerPower` at `holeLevel` (1-based). Past the table, thresholds grow
    // by 100 per size-up on pattern indices 0 to 6 and by 10 from pattern index 7 on.
    static SizeCheck Check(float playerPower, int holeLevel, const std::vector<int>& upgradeRequirement,
                           float playerHoleSizeUpThreshold, int patternIndex);

    // Each entry times `holeProgression` in single precision, truncated toward zero.
    static std::vector<int> ScaleRequirements(const std::vector<int>& upgradeRequirement,
                                              float holeProgression);

    // Power with its percentage bonuses, all taken on the base amount.
    static float PowerWithBonuses(float amount, float powerPercentModifier, float powerPerk, float skinPerk);
};

}  // namespace sh::game
