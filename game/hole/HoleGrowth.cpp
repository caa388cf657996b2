/*
 * Plain arithmetic on the hole's power with no stored state: one function turns power into a ring
 * fill and a size-up decision, and the others scale the threshold table and add bonuses.
 */
#include "game/hole/HoleGrowth.h"

#include <algorithm>
#include <cmath>

namespace sh::game {

HoleGrowth::SizeCheck HoleGrowth::Check(float playerPower, int holeLevel, const std::vector<int>& table,
                                        float playerHoleSizeUpThreshold, int patternIndex) {
    SizeCheck c;
    c.fromTable = holeLevel >= 1 && holeLevel <= static_cast<int>(table.size());
    c.threshold = c.fromTable ? static_cast<float>(table[holeLevel - 1]) : playerHoleSizeUpThreshold;
    const float t = c.threshold;
    // Power 130 against a threshold of 100 leaves remainder 30 and fill 0.3. The zero test avoids
    // dividing by zero, which would give NaN.
    c.remainder = t != 0 ? std::fmod(playerPower, t) : 0.0f;
    c.fill = t != 0 ? std::clamp(c.remainder / t, 0.0f, 1.0f) : 0.0f;
    c.sizeUp = playerPower > t;
    c.nextThreshold = playerHoleSizeUpThreshold;
    if (c.sizeUp) {
        if (c.fromTable)
            c.nextThreshold = t + 150;
        else
            c.nextThreshold = t + (patternIndex + 1 > 7 ? 10.0f : 100.0f);
    }
    return c;
}

std::vector<int> HoleGrowth::ScaleRequirements(const std::vector<int>& table, float holeProgression) {
    std::vector<int> out;
    out.reserve(table.size());
    for (int entry : table) {
        // The volatile store rounds the product to float before the cast, so excess precision
        // can't change the truncated result.
        volatile float product = holeProgression * static_cast<float>(entry);  // single precision
        out.push_back(static_cast<int>(product));
    }
    return out;
}

float HoleGrowth::PowerWithBonuses(float amount, float modifier, float powerPerk, float skinPerk) {
    // Bonuses add up without compounding: 10 with 20% and 50% gives 10 + 2 + 5 = 17.
    float p = amount;
    if (modifier > 0) p += amount * modifier / 100.0f;
    if (powerPerk > 0) p += amount * powerPerk / 100.0f;
    if (skinPerk > 0) p += amount * skinPerk / 100.0f;
    return p;
}

}  // namespace sh::game
