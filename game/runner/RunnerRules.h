#pragma once
// The runner's rules as pure code: the gate value sequence, the outcome decided from power
// before the run starts, the best-score keys, the diamond levels, the enemy group per gate,
// the shot count that paces the fire and the per-kind volley table.

#include <string>
#include <string_view>
#include <vector>

namespace sh::game::runner {

// Gate values in track order: `start`, then `step` added once per gate (single precision,
// the way the track builds them).
std::vector<float> GateValues(float start, float step, int count);
// "x" and the value with one decimal: "x1.2".
std::string GateLabel(float value);
// How much of a gate's label shows, `ahead` metres in front of the runner: whole up to
// `reach`, fading out over the next `fade` metres. Farther gates crowd into the same few
// pixels under the horizon, their labels over each other and cut by the nearer gates' bars.
float GateLabelAlpha(float ahead, float reach, float fade);

// The diamond shows on levels where (level - 1) is a multiple of (gap + 1).
bool DiamondShown(int level, int gap);

struct Outcome {
    int collectedWeaponPower = 0;
    bool shouldPlayerWin = false;
    float distanceToMove = 0;
    int targetMultValue = 0;  // whole 10-unit steps walked
    float finalTarget = 0;    // z where the runner stops
    // The best-score keys after the run is decided (written when `writeBest`).
    bool writeBest = false;
    int bestScore = -1;
    int bestScoreValue = -1;
};
struct OutcomeInput {
    float totalPower = 0;
    int powerRequired = 0;
    bool starSystem = false;
    int stars = 0;
    float startZ = 0, endZ = 0;
    float finalTargetOffset = 2;
    int savedBestScore = -1;
};
Outcome CheckDistanceToTravel(const OutcomeInput& in);

// The reward multiplier a boss level takes from the outcome: 1, plus 0.1 per step.
float BossMultiplier(int targetMultValue);

// Where the best-score wall stands (local z); hidden (false) for no best run.
bool BestScoreWallShown(int bestScore, bool customLevel);
float BestScoreWallZ(int bestScore);

// Volleys the swallowed weapons make, from the per-kind counts (see the volley table).
int ShotCount(const std::vector<int>& countsPerKind);

// For each of `gateCount` gates in order, the enemy set it gets: gate j (1-based) is at
// j / n x 100 percent of the track; the set moves on when its `maxPercent` is below that.
// Empty when there are no sets.
std::vector<int> EnemySetPerGate(const std::vector<float>& maxPercents, int gateCount);

// One kind's throws on the runner (kinds 0..10; Tank and Jet are not thrown).
struct Volley {
    std::string_view poolName;
    int weaponsPerVolley = 1;
    bool onePerWeapon = false;  // one projectile per weapon taken (bullets, shells)
    bool explosive = false;
    int xMin = -3, xMax = 2;   // random whole offset, inclusive
    float flight = 0.4f;       // seconds
    float flightMax = 0.4f;    // a random flight up to this
    float maxDelay = 0;        // random delay before the throw
    float returnAfter = 0.5f;  // back to the pool
};
inline constexpr int kRunnerKinds = 11;
// Null for a kind the runner does not throw.
const Volley* VolleyFor(int kind);

// The weapon name in the rank event, by kind 0..10; empty for any other.
std::string_view RankWeaponName(int kind);
// The kind with the highest summed score (the first of equals); -1 for an empty table.
int RankKind(const std::vector<int>& weaponValues);

// The lowest kind with weapons left, or -1.
int NextAutoKind(const std::vector<int>& countsPerKind);

}  // namespace sh::game::runner
