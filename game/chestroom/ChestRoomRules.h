#pragma once
// The chest room's decisions as plain code: what a picked-up key does to the key row, which
// prize the n-th opened chest gets, the magnet/timer swap of the power-up prize list, and
// whether the chest button wears its "new" tag.

#include <cstdint>
#include <vector>

#include "game/economy/RewardData.h"

namespace sh::game::chestroom {

// Keys that open the room, and chests opened per visit.
inline constexpr int kTotalKeyCount = 3;

// What happens to the row when the level's key is swallowed with `held` keys in it.
struct KeyPickup {
    bool counted = false;      // false: the row was already full and the key is lost
    int keys = 0;              // keys held afterwards (saved at once)
    bool completesRow = false; // this key fills the row
};
KeyPickup PickUpKey(int held, int total = kTotalKeyCount);

// The saved key count as the game counts with it: out of 0..total is clamped (the caller logs).
int ClampKeys(int saved, int total = kTotalKeyCount);

// The prize of the n-th chest opened (0-based) from the list as shuffled at opening: whichever
// chest is tapped, the n-th entry. With the power-up swap on ("RotatePowerUpInChest" = 1 after a
// magnet was won) a magnet entry becomes the timer. Out of the list: nothing (Coins 0).
RewardData PrizeAt(const std::vector<RewardData>& shuffled, int opened, bool magnetWonLast);

// The power-up of the best prize badge: the magnet unless a magnet was won last.
RewardType BestPrizeType(bool magnetWonLast);

// What "RotatePowerUpInChest" becomes after `prize` was granted: 1 after a magnet, 0 after a
// timer, unchanged otherwise.
int RotationAfter(RewardType prize, int rotation);

// The keys left in the row after `opened` chests were opened in this visit.
int KeysLeftAfter(int opened, int total = kTotalKeyCount);

// The chest button's "new" tag: the level holds a key, the chest is on, the level is one that
// offers keys (a multiple of the frequency, -1 for every level) and the row is already full.
bool NewTagShown(bool levelHasKey, int frequency, int levelIndex, bool allKeysHeld);

// Whether the kind is one the room can grant (coins, gems, magnet, timer); the others show
// their icon and amount but grant nothing.
bool Grantable(RewardType type);

}  // namespace sh::game::chestroom
