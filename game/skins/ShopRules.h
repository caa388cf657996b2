#pragma once
// The unlock rules shared by both skin shops as plain functions of a record and the player's
// progress: who owns a skin, what its card's banner says, how far along it is, and what a
// tap on it does. The cards only apply these.

#include <cstdint>
#include <functional>
#include <string>

#include "game/skins/ShopItemData.h"

namespace sh::game {

struct ShopProgress {
    int levelIndex = 0;   // the level index in play
    int unlockPlays = 0;  // "UnlockPlays": won plays
    int64_t gems = 0;     // the gems balance
    bool isVip = false;
};

// Level and plays skins are owned exactly while the progress says so; the others keep the
// saved flag. Writes the result into `d.isUnlocked` and returns it.
bool ApplyDerivedOwnership(ShopItemData& d, const ShopProgress& p);

// Owned, or (for a VIP player) a VIP card.
bool IsOwnedFor(const ShopItemData& d, bool unlockedForVip, bool isVip);

enum class BannerKind { None, Level, Currency, Rv };
struct Banner {
    BannerKind kind = BannerKind::None;
    std::string text;
};

// The banners' words in the player's language, "{0}" standing for the number: the level
// ("Lvl"), one play left ("PlaysLeft_One") and more ("PlaysLeft_Many"). A word without "{0}"
// gives the English form.
struct BannerWords {
    std::string level = "LVL {0}";
    std::string onePlay = "{0} PLAY";
    std::string plays = "{0} PLAYS";
};

// The card's banner, built afresh from the record every time (so nothing piles up on a
// refresh). The level banner reads "LVL " and the level on both shops; `adBased` shows a
// currency card as an ad card (hacker skins while the test setting says so). Owned cards and
// VIP cards of a VIP player show none.
Banner BannerFor(const ShopItemData& d, const ShopProgress& p, bool adBased, bool vipCard, const std::string& gemTag,
                 const BannerWords& words = {});

// A skin's perk line ("+5S TIME, +6% SPEED") in the player's language: each part's last word
// is looked up by `translate` (empty: the word stays); amounts and separators are kept.
std::string PerkText(const std::string& description, const std::function<std::string(const std::string&)>& translate);

// The end screen's progress figures, 0..100.
int FetchCompletionPercent(const ShopItemData& d, int currentLevel, int unlockPlays);
int FetchIncrementPercent(const ShopItemData& d);

// What a tap on a card does.
enum class ClickAction {
    Select,        // owned (or VIP-owned): becomes the choice
    WatchAd,       // an ad card: a rewarded ad toward it
    Buy,           // enough gems: pay and own
    NotEnoughGems, // the gems offer opens and the card shakes
    Locked,        // a level or plays card not yet reached: the card shakes
};
// `adBased`: a currency card shown as an ad card. `gemPrice` >= 0 turns an ad card into a
// gem card of that price (weapon cards marked temporarily gem-based).
ClickAction DecideClick(const ShopItemData& d, bool ownedFor, const ShopProgress& p, bool adBased,
                        int64_t gemPrice = -1);

// One more ad watched toward an ad card; true when that made it owned.
bool CountWatchedAd(ShopItemData& d);

}  // namespace sh::game
