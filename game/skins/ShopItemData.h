#pragma once
// The skin record both skin shops keep (hole skins and weapon skins), its saved list and the
// rules that bring a shipped list and a saved one together.
//
// The saved text is one JSON object {"shopItems": [ {record}, ... ]} whose members are the
// record's field names. Reading is forgiving: a truncated or damaged text still gives every
// record that can be read, so no owned skin is lost to one bad byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

enum class ShopItemType : int { LevelUnlockable = 0, CurrencyUnlockable = 1, RvUnlockable = 2, PlaysUnlockable = 3 };

std::string_view ToString(ShopItemType type);

struct ShopItemData {
    ShopItemType itemType = ShopItemType::LevelUnlockable;
    bool isUnlocked = false;
    std::string UID;
    int unlocksAtLevel = 0;
    int unlockStartsFromLevel = 0;
    int64_t unlockCost = 0;  // gems
    int RVsWatched = 0;
    int RVsNeededToUnlock = 0;
    int playsToUnlock = 0;
    int unlockStartsFromPlay = 0;
    float version = 0;

    bool operator==(const ShopItemData&) const = default;
};

struct ShopSavedData {
    std::vector<ShopItemData> shopItems;
};

std::string ToJson(const ShopSavedData& data);
std::string ToJson(const ShopItemData& item);

// What reading a saved text found.
struct ShopDataReadReport {
    bool wholeTextRead = true;  // false: the text was not valid JSON and records were salvaged
    int recordsDropped = 0;     // records that could not be read at all
    int fieldsDefaulted = 0;    // members missing or of the wrong type (older versions)
};

// Every record that can be read from `text`, in saved order. Damage is logged once under
// `key`; a missing member keeps the record's default.
ShopSavedData ReadShopSavedData(std::string_view text, std::string_view key, ShopDataReadReport* report = nullptr);

// Merges one shipped record into `saved` and returns the index of the record the card uses:
//   - no saved record with that UID: the shipped one is appended;
//   - same version: the saved record is used as it is;
//   - another version: a skin that is not owned takes every shipped field but the UID; in
//     every case the saved record takes the shipped version.
int MergeShippedRecord(ShopSavedData& saved, const ShopItemData& shipped);

// Logs "Shop item key is null" for an empty UID and "Shop item has duplicate key" (once per
// key) for a repeat; both records stay. `seen` carries the keys across calls.
void CheckShopItemKey(const std::string& uid, std::vector<std::string>& seen, std::vector<std::string>& reported);

}  // namespace sh::game
