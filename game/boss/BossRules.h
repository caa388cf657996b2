#pragma once
// The boss fight's rules as pure code: which boss a level gets, the boss's health, the burst
// a held weapon button fires each tick, the damage it deals, the automatic fire's order and
// the percent the end screen shows.

#include <string>
#include <vector>

namespace sh::game::boss {

inline constexpr int kBossKinds = 13;

// "BossGiant/Boss_{k}"; k is the level's weapon-unlock entry (-1 has no resource).
std::string BossResourcePath(int unlockIndex);
// The default boss's tint: level index excluding bonus levels mod the tint count.
int RainbowIndex(int levelIndexExcludingBonus, int tintCount);

// Projectiles per burst for a kind with `left` weapons (the firing table).
int BurstSize(int kind, int left);
// Weapons one projectile stands for, by the weapons left.
float GroupSize(int left);

// One hold tick of the trail variant: fires, takes weapons off `left` and says how much
// power it takes off the boss (after the hit delay).
struct Burst {
    int projectiles = 0;
    float damage = 0;
    bool emptied = false;  // the kind ran out during (or before) this burst
};
Burst FireBurst(int kind, int& left, float damagePerWeapon);
// The homing variant: min(n, left) weapons go in one shot.
Burst FireHomingBurst(int kind, int& left, float damagePerWeapon);

// Health: the required power (or the first star's share of it with the star system); a
// player whose power wins raises it to everything swallowed when that is more.
float BossHealth(int powerRequired, bool starSystem, int firstStarPercent);
float RaisedHealth(float health, bool shouldPlayerWin, const std::vector<float>& damagePerKind);
// Average power of one weapon of each kind (0 for a kind without power).
std::vector<float> DamagePerWeapon(const std::vector<float>& damage, const std::vector<int>& counts);

// The end screen's figure: 100 after a win, otherwise the share of the required power,
// truncated and kept within 0..99.
int FetchPercentDamage(bool won, float totalPower, int powerRequired);

// The end check: the fight goes on while a kind is usable and the boss has health.
bool FightGoesOn(const std::vector<bool>& canUse, float hp);

// Seconds between bursts while a kind's button is held.
float FireRate(int kind);

// Automatic fire sends a whole kind over about ten frames: after projectile i (0-based) it
// waits a frame when this is true.
bool WaitsAfterProjectile(int i, int count);

// The health bar after a loss is shown with at least 1 % of its maximum.
float LossBarValue(float hp, float maxHp);

// Scheduled damage: every burst's damage lands after a delay, and only while the fight still
// counts it.
class DamageSchedule {
public:
    void Add(double at, float amount) { pending_.push_back({at, amount}); }
    // The damage due by `now` (removed); 0 once stopped.
    float TakeDue(double now);
    void Stop() {
        stopped_ = true;
        pending_.clear();
    }
    bool Stopped() const { return stopped_; }
    size_t Pending() const { return pending_.size(); }

private:
    struct Entry {
        double at;
        float amount;
    };
    std::vector<Entry> pending_;
    bool stopped_ = false;
};

}  // namespace sh::game::boss
