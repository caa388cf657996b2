/*
 * Decides the runner's numbers from plain arguments alone: nothing here touches the scene, and the
 * only statics are constant tables. CheckDistanceToTravel settles a run in steps of 10 units, and
 * the same step count is the unit that BossMultiplier and the best-score wall functions work in.
 * Kinds are indexes shared by the count vectors, the volley table and the rank names, so their
 * order must stay the same in each.
 */
#include "game/runner/RunnerRules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sh::game::runner {

std::vector<float> GateValues(float start, float step, int count) {
    std::vector<float> values;
    float v = start;
    for (int i = 0; i < count; ++i) {
        values.push_back(v);
        // Repeated addition keeps the rounding of each step, so start + i * step could differ in
        // the last bits.
        v += step;
    }
    return values;
}

std::string GateLabel(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(value));
    return buf;
}

float GateLabelAlpha(float ahead, float reach, float fade) {
    if (ahead <= reach) return 1;
    // Guards the division below; with reach 30 and fade 12, a label 36 ahead gets 1 - 6 / 12 =
    // 0.5.
    if (fade <= 0) return 0;
    return std::clamp(1 - (ahead - reach) / fade, 0.0f, 1.0f);
}

bool DiamondShown(int level, int gap) {
    const int period = gap + 1;
    // A gap of -1 would make the modulo divide by zero. A gap of 2 gives period 3, so levels 1, 4
    // and 7 pass.
    if (period <= 0) return false;
    const int k = level - 1;
    return k % period == 0;
}

Outcome CheckDistanceToTravel(const OutcomeInput& in) {
    Outcome o;
    // The fraction is dropped before the comparison: 99.9 against 100 required is a loss without
    // the star system.
    o.collectedWeaponPower = static_cast<int>(in.totalPower);
    o.shouldPlayerWin =
        in.starSystem ? in.stars >= 1 : o.collectedWeaponPower >= in.powerRequired;
    float share = 1;
    if (!o.shouldPlayerWin)
        share = in.powerRequired > 0
                    ? std::clamp(static_cast<float>(o.collectedWeaponPower) / in.powerRequired, 0.0f, 1.0f)
                    : 0.0f;
    o.distanceToMove = share * (in.endZ - in.startZ);
    o.finalTarget = in.startZ - in.finalTargetOffset;
    // A distance of 35 passes 10, 20 and 30, giving 3; anything under 10 gives 0.
    for (float f = 10; f <= o.distanceToMove; f += 10) ++o.targetMultValue;
    o.bestScore = in.savedBestScore;
    if (in.savedBestScore < o.targetMultValue) {
        o.writeBest = true;
        o.bestScore = o.targetMultValue;
        o.bestScoreValue = o.collectedWeaponPower;
    }
    o.finalTarget += static_cast<float>(o.targetMultValue) * 10;
    // Must come last: a win replaces the stop point and the score keys worked out above, and the
    // -1 makes BestScoreWallShown hide the wall.
    if (o.shouldPlayerWin) {
        o.finalTarget = in.endZ;
        o.writeBest = true;
        o.bestScore = o.bestScoreValue = -1;
    }
    return o;
}

float BossMultiplier(int targetMultValue) {
    float m = 1;
    for (int i = 0; i < targetMultValue; ++i) m += 0.1f;
    return m;
}

bool BestScoreWallShown(int bestScore, bool customLevel) {
    return !customLevel && bestScore > 0;
}
float BestScoreWallZ(int bestScore) {
    return static_cast<float>(bestScore) * 10 + 35;
}

int ShotCount(const std::vector<int>& c) {
    const int n = static_cast<int>(c.size());
    int shots = 0;
    // Leftovers count as a volley only from 2 up: 19 bullets make 2 shots, 20 make 3. The divisors
    // repeat weaponsPerVolley in VolleyFor's table, so change both together.
    if (n > 0) shots += c[0] / 9 + (c[0] % 9 > 1 ? 1 : 0);
    if (n > 1) shots += c[1] / 8 + (c[1] % 8 > 1 ? 1 : 0);
    if (n > 2) shots += c[2] / 2;
    if (n > 3) shots += c[3] / 2;
    for (int i = 4; i < n; ++i) shots += c[i];
    return shots;
}

std::vector<int> EnemySetPerGate(const std::vector<float>& maxPercents, int gateCount) {
    std::vector<int> out;
    if (maxPercents.empty() || gateCount <= 0) return out;
    int i = 0;
    const int last = static_cast<int>(maxPercents.size()) - 1;
    for (int j = 1; j <= gateCount; ++j) {
        const float p = std::clamp(static_cast<float>(j) / gateCount * 100.0f, 0.0f, 100.0f);
        // At most one set is passed per gate. Limits 50 and 100 over 4 gates give 0, 0, 1, 1,
        // since 50 is not below 50.
        if (maxPercents[i] < p && i < last) ++i;
        out.push_back(i);
    }
    return out;
}

const Volley* VolleyFor(int kind) {
    static const std::array<Volley, kRunnerKinds> kTable = {{
        {"Bullet", 9, true, false, -7, 6, 0.4f, 0.4f, 0.1f, 0.5f},
        {"Shotgun", 8, true, false, -3, 2, 0.35f, 0.4f, 0.15f, 0.5f},
        {"Shuriken", 2, false, false, -3, 2, 0.4f, 0.4f, 0, 0.5f},
        {"Grenade", 2, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
        {"CherryBomb", 1, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
        {"Pistol", 1, false, false, -3, 2, 0.4f, 0.4f, 0, 0.5f},
        {"Landmine", 1, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
        {"SMG", 1, false, false, -3, 2, 0.4f, 0.4f, 0, 0.5f},
        {"Jerrycan", 1, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
        {"C4", 1, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
        {"Nuke", 1, false, true, -3, 2, 0.4f, 0.4f, 0, 1.0f},
    }};
    if (kind < 0 || kind >= kRunnerKinds) return nullptr;
    return &kTable[static_cast<size_t>(kind)];
}

std::string_view RankWeaponName(int kind) {
    // Some names differ from the pool names, such as Uzi for SMG, so the two tables can't stand in
    // for each other.
    static constexpr std::array<std::string_view, kRunnerKinds> kNames = {
        "Bullet", "ShotgunShells", "Shuriken", "Grenade", "CherryBomb", "Pistol",
        "Landmine", "Uzi", "JerryCan", "C4", "Nuke"};
    if (kind < 0 || kind >= kRunnerKinds) return {};
    return kNames[static_cast<size_t>(kind)];
}

int RankKind(const std::vector<int>& weaponValues) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(weaponValues.size()); ++i)
        if (best < 0 || weaponValues[i] > weaponValues[best]) best = i;
    return best;
}

int NextAutoKind(const std::vector<int>& counts) {
    for (int i = 0; i < static_cast<int>(counts.size()); ++i)
        if (counts[i] > 0) return i;
    return -1;
}

}  // namespace sh::game::runner
