/*
 * Pins down how saved shop records take in the shipped ones, how they travel through JSON and
 * back, and what the shipped skin catalogues must contain. Records from one small helper go
 * through MergeShippedRecord, or through ToJson and ReadShopSavedData, and the resulting list is
 * compared entry by entry. Log output is captured where a message is part of the expected
 * behaviour. The last test loads the real catalogues, so a change to the shipped data alone can
 * make it fail.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/skins/HoleSkinCatalogue.h"
#include "game/skins/ShopItemData.h"
#include "game/weaponskins/WeaponSkinRecords.h"

namespace sh::game {
namespace {

// Fields without a parameter keep their defaults; a test that needs another type or goal sets it
// on the returned record.
ShopItemData Skin(const std::string& uid, float version, bool owned = false, int64_t cost = 50) {
    ShopItemData d;
    d.itemType = ShopItemType::CurrencyUnlockable;
    d.UID = uid;
    d.version = version;
    d.isUnlocked = owned;
    d.unlockCost = cost;
    return d;
}

// The result is the index of the merged record in the saved list. All calls work on the same list,
// so "D" lands at 4, behind "Gone" at 3.
TEST(ShopData, MergeOfShippedRecords) {
    ShopSavedData saved;
    saved.shopItems = {Skin("A", 1, false, 50), Skin("B", 1, true, 50), Skin("C", 1, false, 50), Skin("Gone", 1, true)};
    // Progress that only the saved record has: finding the 2 again after the version change shows
    // that the owned record was not replaced.
    saved.shopItems[1].RVsWatched = 2;

    // Same version: the saved record as it is, even where the shipped one differs.
    EXPECT_EQ(MergeShippedRecord(saved, Skin("A", 1, false, 99)), 0);
    EXPECT_EQ(saved.shopItems[0].unlockCost, 50);
    // New version, owned: stays owned with its state, takes the version.
    EXPECT_EQ(MergeShippedRecord(saved, Skin("B", 2, false, 99)), 1);
    EXPECT_TRUE(saved.shopItems[1].isUnlocked);
    EXPECT_EQ(saved.shopItems[1].RVsWatched, 2);
    EXPECT_EQ(saved.shopItems[1].unlockCost, 50);
    EXPECT_EQ(saved.shopItems[1].version, 2);
    // New version, locked: takes the shipped prices.
    EXPECT_EQ(MergeShippedRecord(saved, Skin("C", 2, false, 99)), 2);
    EXPECT_EQ(saved.shopItems[2].unlockCost, 99);
    EXPECT_EQ(saved.shopItems[2].UID, "C");
    // Unknown to the save: appended.
    EXPECT_EQ(MergeShippedRecord(saved, Skin("D", 1)), 4);
    // A saved skin the game no longer ships stays in the list (nothing owned is dropped).
    ASSERT_EQ(saved.shopItems.size(), 5u);
    EXPECT_EQ(saved.shopItems[3].UID, "Gone");
}

TEST(ShopData, RoundTrip) {
    ShopSavedData data;
    // The values are picked to strain the format: quotes need escaping, 1.5 is exact in a float,
    // and 1 << 40 does not fit in 32 bits.
    data.shopItems = {Skin("A \"quoted\"", 1.5f, true, 1LL << 40), Skin("B", 1)};
    data.shopItems[1].itemType = ShopItemType::PlaysUnlockable;
    data.shopItems[1].playsToUnlock = 7;
    ShopDataReadReport report;
    ShopSavedData back = ReadShopSavedData(ToJson(data), "ShopData", &report);
    ASSERT_EQ(back.shopItems.size(), 2u);
    EXPECT_EQ(back.shopItems[0], data.shopItems[0]);
    EXPECT_EQ(back.shopItems[1], data.shopItems[1]);
    EXPECT_TRUE(report.wholeTextRead);
    // Equal records alone would not show a field that was lost and happened to fall back to the
    // same default.
    EXPECT_EQ(report.fieldsDefaulted, 0);
}

TEST(ShopData, DamagedTextKeepsWhatCanBeRead) {
    LogCapture log;
    ShopSavedData data;
    data.shopItems = {Skin("A", 1, true), Skin("B", 1, true), Skin("C", 1, true)};
    const std::string text = ToJson(data);
    struct Case {
        std::string text;
        size_t records;
    };
    // The last case has three entries but gives two records. A record may come back without a UID,
    // so the loop below checks ownership only where one was read.
    const Case cases[] = {
        {text.substr(0, text.size() - 30), 2},  // cut inside the last record
        {text.substr(0, text.size() - 2), 3},   // cut after the last record
        {"not json at all", 0},
        {"", 0},
        {R"({"shopItems":[{"UID":"A","isUnlocked":true},{"UID":7},"x"]})", 2},  // older and odd records
    };
    for (const Case& c : cases) {
        ShopSavedData back = ReadShopSavedData(c.text, "ShopData");
        ASSERT_EQ(back.shopItems.size(), c.records) << c.text;
        for (const ShopItemData& d : back.shopItems) {
            if (!d.UID.empty()) {
                EXPECT_TRUE(d.isUnlocked) << c.text;
            }
        }
    }
    EXPECT_TRUE(log.Contains("\"ShopData\" is damaged"));
}

TEST(ShopData, KeyChecksLogOnce) {
    LogCapture log;
    std::vector<std::string> seen, reported;
    // The two vectors carry state from call to call: the second "A" is reported as a duplicate,
    // the third stays quiet, and the empty key gives the null message.
    for (const char* uid : {"A", "", "A", "A", "B"}) CheckShopItemKey(uid, seen, reported);
    auto count = [&](const std::string& line) {
        int n = 0;
        for (size_t at = log.Text().find(line); at != std::string::npos; at = log.Text().find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Shop item key is null"), 1);
    EXPECT_EQ(count("Shop item has duplicate key"), 1);
}

TEST(ShippedSkins, TwentyDistinctLooksAndCompleteWeaponSets) {
    auto catalogue = LoadHoleSkinCatalogue();
    ASSERT_GE(catalogue->skins.size(), 20u);
    std::set<std::string> uids;
    std::set<std::tuple<int, int, int, int, int, int>> looks;
    // Rounds a channel to a step of 0 to 255, so 0.5 becomes 128. Colours that differ by less than
    // a step can then count as the same look.
    auto q = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    for (const HoleSkinInfo& s : catalogue->skins) {
        uids.insert(s.uid);
        // Red and green of the second ring are folded into one number; its blue is not part of the
        // key, so skins differing only there count as equal.
        looks.insert({q(s.look.ring.r), q(s.look.ring.g), q(s.look.ring.b), q(s.look.ring2.r + s.look.ring2.g * 7),
                      s.look.pattern, static_cast<int>(s.look.trim)});
        EXPECT_FALSE(s.icon.empty()) << s.uid;
    }
    // A set drops repeats, so equal sizes mean that no uid, and below no look, occurs twice.
    EXPECT_EQ(uids.size(), catalogue->skins.size());
    EXPECT_EQ(looks.size(), catalogue->skins.size());
    EXPECT_TRUE(catalogue->skins[0].shipped.isUnlocked);  // the default skin is owned
    const auto sets = LoadWeaponSkinSets();
    ASSERT_EQ(sets.size(), static_cast<size_t>(kWeaponKindCount));
    for (const WeaponSkinSetInfo& s : sets) {
        // Card 0 has to be owned from the start, so that each weapon kind has a look to wear
        // before anything is unlocked.
        EXPECT_TRUE(s.cards[0].isUnlocked) << s.KEY_ACTIVE_ITEM;
        EXPECT_FALSE(s.cards[2].UID.empty());
    }
}

}  // namespace
}  // namespace sh::game
