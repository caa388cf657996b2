/*
 * Works out from a record and the player's progress whether a skin is owned, what its banner says,
 * how far along it is and what a tap should do. Nothing is kept between calls, and only
 * ApplyDerivedOwnership and CountWatchedAd alter the record, which leaves saving to the caller.
 * The banner reads isUnlocked as it stands, so ownership has to be derived first after the level
 * or play count changes.
 */
#include "game/skins/ShopRules.h"

#include <algorithm>

namespace sh::game {

// The level test is strict and the plays test is not: unlocksAtLevel 5 is owned from level index
// 6, playsToUnlock 10 from the tenth play. Gem and ad skins keep their stored flag.
bool ApplyDerivedOwnership(ShopItemData& d, const ShopProgress& p) {
    if (d.itemType == ShopItemType::LevelUnlockable)
        d.isUnlocked = d.unlocksAtLevel < p.levelIndex;
    else if (d.itemType == ShopItemType::PlaysUnlockable)
        d.isUnlocked = p.unlockPlays >= d.playsToUnlock;
    return d.isUnlocked;
}

bool IsOwnedFor(const ShopItemData& d, bool unlockedForVip, bool isVip) {
    return d.isUnlocked || (isVip && unlockedForVip);
}

namespace {
// `format` with its "{0}" filled with `n`, or `english` when the format has no "{0}".
std::string Counted(std::string format, int n, std::string english) {
    const size_t at = format.find("{0}");
    return at == std::string::npos ? english : format.replace(at, 3, std::to_string(n));
}
}  // namespace

Banner BannerFor(const ShopItemData& d, const ShopProgress& p, bool adBased, bool vipCard, const std::string& gemTag,
                 const BannerWords& words) {
    if (d.isUnlocked || (vipCard && p.isVip)) return {};
    switch (d.itemType) {
        case ShopItemType::LevelUnlockable:
            return {BannerKind::Level, Counted(words.level, d.unlocksAtLevel, "LVL " + std::to_string(d.unlocksAtLevel))};
        case ShopItemType::CurrencyUnlockable:
            if (adBased)
                return {BannerKind::Rv, std::to_string(d.RVsWatched) + "/" + std::to_string(d.RVsNeededToUnlock)};
            return {BannerKind::Currency, gemTag + " " + std::to_string(d.unlockCost)};
        case ShopItemType::RvUnlockable:
            return {BannerKind::Rv, std::to_string(d.RVsWatched) + "/" + std::to_string(d.RVsNeededToUnlock)};
        case ShopItemType::PlaysUnlockable: {
            // With 10 plays needed and 7 done the English text is "3 PLAYS"; with 9 done it is "1
            // PLAY".
            const int left = d.playsToUnlock - p.unlockPlays;
            const std::string english = std::to_string(left) + " PLAY" + (left >= 2 ? "S" : "");
            return {BannerKind::Level, Counted(left >= 2 ? words.plays : words.onePlay, left, english)};
        }
    }
    return {};
}

std::string PerkText(const std::string& description, const std::function<std::string(const std::string&)>& translate) {
    std::string out;
    size_t from = 0;
    while (from <= description.size()) {
        size_t end = description.find(", ", from);
        if (end == std::string::npos) end = description.size();
        const std::string part = description.substr(from, end - from);
        const size_t blank = part.rfind(' ');
        std::string word = blank == std::string::npos ? part : part.substr(blank + 1);
        std::string translated = word.empty() || !translate ? std::string() : translate(word);
        // Swaps the last word and keeps what comes before it: "5% Speed" with Tempo as the
        // translation gives "5% Tempo". A word without a translation stays.
        out += translated.empty() ? part : part.substr(0, blank == std::string::npos ? 0 : blank + 1) + translated;
        if (end == description.size()) break;
        out += ", ";
        from = end + 2;
    }
    return out;
}

namespace {
// `value` mapped linearly from [from, to] onto 0..100, clamped; 0 for an empty span.
int MapToPercent(int value, int from, int to) {
    if (to == from) return 0;
    const double t = double(value - from) / double(to - from);
    return static_cast<int>(std::clamp(t, 0.0, 1.0) * 100.0);
}
}  // namespace

int FetchCompletionPercent(const ShopItemData& d, int currentLevel, int unlockPlays) {
    switch (d.itemType) {
        case ShopItemType::LevelUnlockable:
            // The 1 matches the strict test in ApplyDerivedOwnership. For levels 3 to 7 the span
            // is 3 to 8, so level 5 gives 2/5, or 40, and 100 comes with ownership at 8.
            return MapToPercent(currentLevel, d.unlockStartsFromLevel, d.unlocksAtLevel + 1);
        case ShopItemType::RvUnlockable:
            // Multiply first: an integer quotient of watched over needed is 0 until the end.
            if (d.RVsNeededToUnlock <= 0) return 0;
            return std::clamp(d.RVsWatched * 100 / d.RVsNeededToUnlock, 0, 100);
        case ShopItemType::PlaysUnlockable:
            // Starting one play earlier lets the first play count: start 6 and need 10 give 20
            // percent at 6 plays.
            return MapToPercent(unlockPlays, d.unlockStartsFromPlay - 1, d.playsToUnlock);
        case ShopItemType::CurrencyUnlockable:
            return 0;
    }
    return 0;
}

// Uses the same spans as the completion percent, so levels 3 to 7 make 5 steps of 20. Division
// drops the rest: 3 steps give 33.
int FetchIncrementPercent(const ShopItemData& d) {
    int span = 0;
    if (d.itemType == ShopItemType::LevelUnlockable)
        span = d.unlocksAtLevel - d.unlockStartsFromLevel + 1;
    else if (d.itemType == ShopItemType::PlaysUnlockable)
        span = d.playsToUnlock - d.unlockStartsFromPlay + 1;
    return span > 0 ? 100 / span : 0;
}

ClickAction DecideClick(const ShopItemData& d, bool ownedFor, const ShopProgress& p, bool adBased, int64_t gemPrice) {
    if (ownedFor) return ClickAction::Select;
    const bool adCard = d.itemType == ShopItemType::RvUnlockable ||
                        (adBased && d.itemType == ShopItemType::CurrencyUnlockable);
    // A price of 0 or more replaces the ad with a gem purchase; a negative one means no such
    // price, and the ad is offered.
    if (adCard && gemPrice >= 0) return p.gems >= gemPrice ? ClickAction::Buy : ClickAction::NotEnoughGems;
    if (adCard) return ClickAction::WatchAd;
    if (d.itemType == ShopItemType::CurrencyUnlockable)
        return p.gems >= d.unlockCost ? ClickAction::Buy : ClickAction::NotEnoughGems;
    return ClickAction::Locked;
}

// Returns true once, for the ad that completes the count: with 3 needed, the third. For an owned
// skin the count stands still.
bool CountWatchedAd(ShopItemData& d) {
    if (d.isUnlocked) return false;
    ++d.RVsWatched;
    if (d.RVsWatched < d.RVsNeededToUnlock) return false;
    d.isUnlocked = true;
    return true;
}

}  // namespace sh::game
