#pragma once
// Which of a level's non-weapon pickups show. A layout may hold a chest key, a trial skin,
// hourglasses and word-hunt letters; each shows only where its own rule lets it, and a hidden
// pickup is inactive, so it is neither drawn nor scanned by the hole.

namespace sh {
class World;
}

namespace sh::game {

struct ABTestValues;

struct PickupRules {
    // The chest key: the chest is on (frequency not 0), the level index is a multiple of the
    // frequency (-1: every level), no key was taken since the last win and the key row is not
    // full.
    static bool TreasureKeyShown(int frequency, int levelIndex, int chestKeyLevel, bool allKeysHeld);
    // The trial skin: the skin shop is on with a skin to try, the level index is a multiple of
    // the frequency (0 counts as 1, -1: every level), and with once-per-level the skin was not
    // taken yet.
    static bool TrialSkinShown(bool shopOffersTrial, int frequency, bool oncePerLevel, int trialSkinLevel,
                               int levelIndex);
    // How many of the `found` hourglasses show.
    static int HourglassesShown(bool hourglassOn, int perLevel, int found);
    // Word-hunt letters: the hunt is on and letters are due on this pattern index (the word
    // hunt asks it; the tiles stay hidden until it gives them letters).
    static bool LettersShown(bool wordHuntOn, int startAtLevel, int levelsInterval, int levelIndex);
};

// Applies the rules to the placed level's pickups (found by their tags). Hourglass labels
// read "+{seconds}s"; when one shows, a rewarded ad is suggested for "Hourglass".
// `shopOffersTrial`: the hole-skin shop is on and has a skin to try.
void ApplyPickupRules(World& world, const ABTestValues& settings, int levelIndex, bool shopOffersTrial);

// The key row's count, saved by the chest room.
inline constexpr const char* KEY_CHEST_KEYS = "RewardChestCollectedKey";

}  // namespace sh::game
