/*
 * Works out the numbers of the boss fight from plain arguments, without touching scene objects.
 * DamagePerWeapon gives the average power that the burst functions multiply; they lower the
 * caller's weapon count through a reference and return the damage, which DamageSchedule can hold
 * until its time comes. The free functions keep no state, so the stock left lives with the caller.
 */
#include "game/boss/BossRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sh::game::boss {

std::string BossResourcePath(int unlockIndex) {
    return "BossGiant/Boss_" + std::to_string(unlockIndex);
}

int RainbowIndex(int levelIndexExcludingBonus, int tintCount) {
    if (tintCount <= 0) return 0;
    // In C++ the remainder takes the sign of the level, so -1 with 7 tints gives -1 and is lifted
    // to 6.
    const int m = levelIndexExcludingBonus % tintCount;
    return m < 0 ? m + tintCount : m;
}

int BurstSize(int kind, int left) {
    switch (kind) {
        case 0: return left <= 100 ? 8 : 10;
        case 1: return left <= 100 ? 6 : 8;
        case 2: return left <= 100 ? 5 : 7;
        case 3:
        case 4:
        case 6:
        case 7: return 2;
        case 5: return 3;
        default: return 1;
    }
}

float GroupSize(int left) {
    if (left <= 20) return 1;
    if (left <= 50) return 2;
    if (left <= 100) return 2.5f;
    return 3;
}

Burst FireBurst(int kind, int& left, float damagePerWeapon) {
    Burst b;
    const int n = BurstSize(kind, left);
    const float g = GroupSize(left);
    int p = n;
    // For 200 weapons of kind 0, n is 10 and g is 3, so p rounds to 3 and each shot takes 3: 191
    // stay, and the damage is 9 times one weapon's power.
    if (g < static_cast<float>(n)) p = static_cast<int>(std::nearbyint(static_cast<float>(n) / g));
    p = std::max(p, 1);
    const int take = p == n ? 1 : static_cast<int>(std::nearbyint(g));
    for (int i = 0; i < p; ++i) {
        if (left <= 0) {
            b.emptied = true;
            break;
        }
        ++b.projectiles;
        left = std::max(left - take, 0);
    }
    if (left <= 0) b.emptied = true;
    b.damage = p == n ? damagePerWeapon * static_cast<float>(b.projectiles)
                      : g * damagePerWeapon * static_cast<float>(b.projectiles);
    return b;
}

Burst FireHomingBurst(int kind, int& left, float damagePerWeapon) {
    Burst b;
    const int m = std::min(BurstSize(kind, left), std::max(left, 0));
    left -= m;
    b.projectiles = m > 0 ? 1 : 0;
    b.damage = damagePerWeapon * static_cast<float>(m);
    b.emptied = left <= 0;
    return b;
}

float BossHealth(int powerRequired, bool starSystem, int firstStarPercent) {
    // Multiplying before the integer division keeps the share: 1250 at 33 percent gives 412, where
    // 33 / 100 alone would be 0.
    if (starSystem) return static_cast<float>(powerRequired * firstStarPercent / 100);
    return static_cast<float>(powerRequired);
}

float RaisedHealth(float health, bool shouldPlayerWin, const std::vector<float>& damagePerKind) {
    if (!shouldPlayerWin) return health;
    float sum = 0;
    for (float d : damagePerKind) sum += d;
    return std::max(health, sum);
}

std::vector<float> DamagePerWeapon(const std::vector<float>& damage, const std::vector<int>& counts) {
    std::vector<float> out(damage.size(), 0.0f);
    for (size_t i = 0; i < damage.size(); ++i)
        if (damage[i] > 0 && i < counts.size() && counts[i] > 0)
            out[i] = damage[i] / static_cast<float>(counts[i]);
    return out;
}

int FetchPercentDamage(bool won, float totalPower, int powerRequired) {
    if (won) return 100;
    if (powerRequired <= 0) return 0;
    const float p = totalPower / static_cast<float>(powerRequired) * 100.0f;
    // The upper limit keeps a loser below 100: 1200 of 1000 still shows 99.
    return static_cast<int>(std::clamp(p, 0.0f, 99.0f));
}

bool FightGoesOn(const std::vector<bool>& canUse, float hp) {
    return hp > 0 && std::any_of(canUse.begin(), canUse.end(), [](bool b) { return b; });
}

float FireRate(int kind) {
    // Small arms chatter, heavy ordnance thumps.
    static constexpr std::array<float, kBossKinds> kRates = {0.12f, 0.15f, 0.15f, 0.25f, 0.25f, 0.2f, 0.3f,
                                                             0.18f, 0.35f, 0.35f, 0.5f,  0.5f, 0.5f};
    return kRates[static_cast<size_t>(std::clamp(kind, 0, kBossKinds - 1))];
}

bool WaitsAfterProjectile(int i, int count) {
    // Up to 10 shots go without a wait, which also keeps `every` above 0 for the remainder. With
    // 25 shots `every` is 2, so it waits after 0, 2, 4 and so on up to 24.
    if (count <= 10) return false;
    const int every = count / 10;
    return i % every == 0;
}

float LossBarValue(float hp, float maxHp) {
    return std::max(hp, 0.01f * maxHp);
}

// An entry due exactly now counts. The sum and the removal share one test, so each amount is paid
// once, and entries may be in any order.
float DamageSchedule::TakeDue(double now) {
    if (stopped_) return 0;
    float sum = 0;
    auto due = [now](const Entry& e) { return e.at <= now; };
    for (const Entry& e : pending_)
        if (due(e)) sum += e.amount;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), due), pending_.end());
    return sum;
}

}  // namespace sh::game::boss
