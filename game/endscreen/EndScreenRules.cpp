/*
 * Works out an end screen's rewards, super offers and banner texts in free functions that keep no
 * state between calls. StepSweep advances the caller's Sweep, RewardValue reads the multiplier for
 * that position and direction, and MultipliedCoins turns a multiplier into a payable amount.
 */
#include "game/endscreen/EndScreenRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sh::game::endscreen {

void StepSweep(Sweep& s, int wayPointCount) {
    const int last = wayPointCount - 1;
    if (last <= 0) return;
    // `count` stays at `last` all the way back, which stops the hand from turning forward again
    // halfway. With three waypoints the steps go 1, 2, 1, 0, and reaching 0 clears `count` for the
    // next round.
    if (s.wayPoint < last && s.count < last) {
        ++s.count;
        s.dir = 1;
        ++s.wayPoint;
    } else if (s.wayPoint > 0) {
        s.dir = -1;
        --s.wayPoint;
        if (s.wayPoint == 0) s.count = 0;
    }
}

float RewardValue(const Sweep& s, const std::vector<float>& clockwise, const std::vector<float>& counterClockwise) {
    // Waypoint 1 is approached from 0 going forward but from 2 coming back, so one index needs a
    // value for each direction.
    const std::vector<float>& values = s.dir == -1 ? counterClockwise : clockwise;
    if (s.wayPoint < 0 || s.wayPoint >= static_cast<int>(values.size())) return 1.0f;
    return values[static_cast<size_t>(s.wayPoint)];
}

std::vector<float> SanitizeZones(const std::vector<float>& served, size_t wayPointCount,
                                 const std::vector<float>& fallback, bool* ok) {
    bool good = served.size() == wayPointCount;
    for (float v : served) good = good && std::isfinite(v) && v >= 0;
    if (ok) *ok = good;
    return good ? served : fallback;
}

int64_t MultipliedCoins(float multiplier, int64_t baseCoins) {
    const float product = multiplier * static_cast<float>(baseCoins);
    // An infinite multiplier times 0 coins is NaN, which clamp would let through to an undefined
    // integer cast. An ordinary case: 2.5 x 333 = 832.5 pays 832.
    if (std::isnan(product)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    constexpr float kMin = -2147483648.0f;
    return static_cast<int64_t>(static_cast<int32_t>(std::clamp(product, kMin, kMax)));
}

bool SuperByCount(int64_t superMultiplierCount, int frequency) {
    // The first test also guards the division. A count of 0 qualifies: frequency 3 gives 0, 3, 6.
    return frequency > 0 && superMultiplierCount % frequency == 0;
}

bool SuperByLevel(int normalRVsWatched, int visualLevel, int startingLevel, int levelInterval, int attempts,
                  int startingAttempt) {
    if (normalRVsWatched != 0 || visualLevel < startingLevel || attempts < startingAttempt) return false;
    const int since = visualLevel - startingLevel;
    // Start 5 with interval 3 gives levels 5, 8, 11; an interval of 0 or less gives level 5 alone.
    return levelInterval <= 0 ? since == 0 : since % levelInterval == 0;
}

std::string WinBanner(int levelNumber, bool isWin, bool isBonusLevel) {
    if (isWin && !isBonusLevel) return "LEVEL " + std::to_string(levelNumber) + "\nCOMPLETE!";
    return "WELL DONE!";
}

std::string WinBanner(int levelNumber, bool isWin, bool isBonusLevel, const std::string& levelComplete,
                      const std::string& wellDone) {
    if (isWin && !isBonusLevel) {
        std::string text = levelComplete;
        const size_t at = text.find("{0}");
        if (at == std::string::npos) return WinBanner(levelNumber, isWin, isBonusLevel);
        // Only the first "{0}" is replaced; 3 is its length.
        return text.replace(at, 3, std::to_string(levelNumber));
    }
    return wellDone.empty() ? WinBanner(levelNumber, isWin, isBonusLevel) : wellDone;
}

int MultiplierCrossed(float runnerMultiplier) {
    // 1.25 gives 2.5, which rounds to 2; 2.5 gives 15. The cap below keeps the result within int.
    const double steps = std::nearbyint(static_cast<double>(runnerMultiplier) * 10.0 - 10.0);  // ties to even
    if (!std::isfinite(steps) || steps <= 0) return 0;
    return static_cast<int>(std::min(steps, 100000.0));
}

}  // namespace sh::game::endscreen
