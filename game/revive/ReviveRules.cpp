/*
 * Turns the power a player gathered into a share of the goal, and that share into seconds, texts
 * and an event name. The functions keep no state, and a required power of zero or less counts as
 * reached instead of being divided by.
 */
#include "game/revive/ReviveRules.h"

#include <cmath>
#include <limits>

namespace sh::game::revive {

float ProgressFraction(float totalPower, int powerRequired, bool starSystem, int firstStarPercent) {
    if (powerRequired <= 0) return 1;
    float f = totalPower / static_cast<float>(powerRequired);
    if (starSystem) f = f * static_cast<float>(firstStarPercent) / 100.0f;
    return std::isfinite(f) ? f : 1.0f;
}

int ReviveSeconds(float fraction, const ReviveDurations& d) {
    if (fraction <= 0.25f) return d.upTo25;
    if (fraction <= 0.5f) return d.upTo50;
    if (fraction <= 0.75f) return d.upTo75;
    return d.above75;
}

std::string ReviveValueText(int seconds, bool fuelVariant, const std::string& fuelIcon) {
    return "+" + std::to_string(seconds) + (fuelVariant ? fuelIcon : std::string("s"));
}

std::string OwnedText(int owned) {
    return "x" + std::to_string(owned);
}

int PercentBeforeRevive(float totalPower, int powerRequired) {
    if (powerRequired <= 0) return 100;
    const double p = static_cast<double>(totalPower) * 100.0 / powerRequired;
    if (!std::isfinite(p)) return 100;
    // Capped before the cast, because converting a double beyond the int range is undefined.
    if (p >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(p < 0 ? 0 : p));
}

std::string ReviveTakenEvent(int visualLevel, int attempts) {
    return "Booster:Revive_Level:" + std::to_string(visualLevel) + "_Attempt:" + std::to_string(attempts);
}

}  // namespace sh::game::revive
