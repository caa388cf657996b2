#pragma once
// Charges of the in-level power-ups and revives the store grants, kept in the save file under
// the power-ups' own keys ("PowerupsOwned_Magnet", ..., and the controller's "RevivesOwned").

#include <string>

namespace sh::game {

// The store's power-up pack reward kinds.
enum class PowerupRewardType : int { Revive = 0, Magnet = 1, Timer = 2, Speed = 3 };

struct PowerupRewardData {
    PowerupRewardType rewardType = PowerupRewardType::Magnet;
    int rewardAmount = 0;
};

class PowerupInventory {
public:
    // The power-up buttons' placement ids; the save keys follow them.
    static constexpr const char* kMagnet = "Magnet";
    static constexpr const char* kTimer = "Timer";
    static constexpr const char* kSpeed = "Speed";

    static std::string OwnedKey(const std::string& placementId) { return "PowerupsOwned_" + placementId; }
    // The super charges among the owned ones.
    static std::string SuperKey(const std::string& placementId) { return OwnedKey(placementId) + "_Super"; }
    static int Owned(PowerupRewardType type);
    static void Add(PowerupRewardType type, int amount);
    // Super charges: they count among the owned ones too. Not for revives.
    static int OwnedSuper(PowerupRewardType type);
    static void AddSuper(PowerupRewardType type, int amount);
    // Counts every grant, so buttons on screen know to redraw their charges.
    static int Changes() { return changes_; }

private:
    static inline int changes_ = 0;
};

}  // namespace sh::game
