/*
 * Exercises the shop's decisions on plain values, without a scene or a save: the banner of a card
 * and its wording, ownership that follows from progress, completion percentages, the outcome of a
 * click and the look behind a weapon card. Most tests are tables whose rows fill a ShopItemData
 * and a ShopProgress, call one rule and compare its answer. Many neighbouring rows differ in a
 * single input, so a failing row points to the condition that changed.
 */
#include <gtest/gtest.h>

#include "game/skins/ShopRules.h"
#include "game/weaponskins/WeaponSkinRecords.h"

namespace sh::game {
namespace {

ShopItemData Record(ShopItemType type) {
    ShopItemData d;
    d.itemType = type;
    d.UID = "S";
    return d;
}

// An owned skin shows no banner. A VIP card loses its banner only while the player is VIP, and a
// gem skin switched to ads shows the ad count in place of its price.
TEST(ShopRules, BannerByTypeAndState) {
    struct Case {
        ShopItemType type;
        int unlockPlays;
        bool owned, vipCard, vip, adBased;
        BannerKind kind;
        const char* text;
    };
    // Plays count down to the goal of 5 set below: 4 played leaves 1 and takes the singular, 3
    // played leaves 2 and takes the plural.
    const Case cases[] = {
        {ShopItemType::LevelUnlockable, 0, false, false, false, false, BannerKind::Level, "LVL 10"},
        {ShopItemType::CurrencyUnlockable, 0, false, false, false, false, BannerKind::Currency, "<g> 40"},
        {ShopItemType::CurrencyUnlockable, 0, false, false, false, true, BannerKind::Rv, "1/3"},
        {ShopItemType::RvUnlockable, 0, false, false, false, false, BannerKind::Rv, "1/3"},
        {ShopItemType::PlaysUnlockable, 4, false, false, false, false, BannerKind::Level, "1 PLAY"},
        {ShopItemType::PlaysUnlockable, 3, false, false, false, false, BannerKind::Level, "2 PLAYS"},
        {ShopItemType::CurrencyUnlockable, 0, true, false, false, false, BannerKind::None, ""},
        {ShopItemType::CurrencyUnlockable, 0, false, true, true, false, BannerKind::None, ""},
        {ShopItemType::CurrencyUnlockable, 0, false, true, false, false, BannerKind::Currency, "<g> 40"},
    };
    for (const Case& c : cases) {
        ShopItemData d = Record(c.type);
        // Every record gets all the goals, whatever its type, so the number in the banner shows
        // which field the rule picked.
        d.unlocksAtLevel = 10;
        d.unlockCost = 40;
        d.RVsWatched = 1;
        d.RVsNeededToUnlock = 3;
        d.playsToUnlock = 5;
        d.isUnlocked = c.owned;
        ShopProgress p;
        p.unlockPlays = c.unlockPlays;
        p.isVip = c.vip;
        // The gem mark is handed in as text and put before the price, with a space between: "<g>
        // 40".
        const Banner b = BannerFor(d, p, c.adBased, c.vipCard, "<g>");
        EXPECT_EQ(b.kind, c.kind) << c.text;
        EXPECT_EQ(b.text, c.text);
    }
}

// The banners in the player's language: the number goes where the words put it; a word
// without its number keeps the English banner.
TEST(ShopRules, BannerWordsOfTheLanguage) {
    // The order is level, one play, several plays; {0} marks where the number goes.
    const BannerWords french{"NIV. {0}", "{0} PARTIE", "{0} PARTIES"};
    // One form serves both counts here, and the number stands in the middle of the words.
    const BannerWords japanese{"レベル{0}", "あと{0}回", "あと{0}回"};
    // Without {0} the player would never see the number, so each of the three forms has to fall
    // back by itself.
    const BannerWords broken{"NIVEAU", "PARTIE", "PARTIES"};
    const struct {
        ShopItemType type;
        int unlockPlays;
        const BannerWords* words;
        const char* text;
    } cases[] = {
        {ShopItemType::LevelUnlockable, 0, &french, "NIV. 10"},
        {ShopItemType::PlaysUnlockable, 4, &french, "1 PARTIE"},
        {ShopItemType::PlaysUnlockable, 3, &french, "2 PARTIES"},
        {ShopItemType::PlaysUnlockable, 3, &japanese, "あと2回"},
        {ShopItemType::LevelUnlockable, 0, &broken, "LVL 10"},
        {ShopItemType::PlaysUnlockable, 4, &broken, "1 PLAY"},
        {ShopItemType::PlaysUnlockable, 3, &broken, "2 PLAYS"},
    };
    for (const auto& c : cases) {
        ShopItemData d = Record(c.type);
        d.unlocksAtLevel = 10;
        d.playsToUnlock = 5;
        ShopProgress p;
        p.unlockPlays = c.unlockPlays;
        EXPECT_EQ(BannerFor(d, p, false, false, "<g>", *c.words).text, c.text);
    }
}

// A skin's perk line in the player's language: the words change, the amounts and the commas
// stay; a word the language lacks stays English.
TEST(ShopRules, PerkTextKeepsTheAmountsAndTranslatesTheWords) {
    // An empty answer means that the language has no such word, which is how SIZE and POWER stay
    // English below.
    const auto french = [](const std::string& w) -> std::string {
        if (w == "TIME") return "TEMPS";
        if (w == "SPEED") return "VITESSE";
        return "";
    };
    const struct {
        const char* description;
        const char* expected;
    } cases[] = {
        {"+6% SPEED", "+6% VITESSE"},
        {"+5S TIME, +6% SPEED", "+5S TEMPS, +6% VITESSE"},
        {"+12% SIZE, +5% POWER", "+12% SIZE, +5% POWER"},
        {"", ""},
        {"SPEED", "VITESSE"},
    };
    for (const auto& c : cases) EXPECT_EQ(PerkText(c.description, french), c.expected) << c.description;
    // Without a translator the line comes back unchanged.
    EXPECT_EQ(PerkText("+2S TIME", nullptr), "+2S TIME");
}

TEST(ShopRules, LevelAndPlaysOwnershipFollowProgress) {
    ShopItemData level = Record(ShopItemType::LevelUnlockable);
    level.unlocksAtLevel = 10;
    ShopProgress p;
    // The level index has to pass unlocksAtLevel: 10 is not enough for a goal of 10, 11 is. Index
    // 3 comes after 30 to show that the answer follows progress back down as well.
    for (auto [index, owned] : {std::pair{10, false}, {11, true}, {30, true}, {3, false}}) {
        p.levelIndex = index;
        EXPECT_EQ(ApplyDerivedOwnership(level, p), owned) << index;
    }
    ShopItemData plays = Record(ShopItemType::PlaysUnlockable);
    plays.playsToUnlock = 5;
    // Plays differ from levels: reaching the goal exactly is enough.
    p.unlockPlays = 5;
    EXPECT_TRUE(ApplyDerivedOwnership(plays, p));
    // Gem and ad skins keep their saved flag whatever the progress.
    ShopItemData gems = Record(ShopItemType::CurrencyUnlockable);
    gems.isUnlocked = true;
    p.levelIndex = 0;
    EXPECT_TRUE(ApplyDerivedOwnership(gems, p));
}

// One ad of three is 1 * 100 / 3 = 33 and two are 66. Dividing first would give 1 / 3 = 0 in whole
// numbers and hold the bar at 0 until the last ad.
TEST(ShopRules, AdProgressMultipliesBeforeDividing) {
    ShopItemData d = Record(ShopItemType::RvUnlockable);
    d.RVsNeededToUnlock = 3;
    std::vector<int> seen;
    seen.push_back(FetchCompletionPercent(d, 0, 0));
    for (int i = 0; i < 3; ++i) {
        // Counting changes the record itself, and the result is true on the third ad, the one that
        // reaches the goal.
        const bool unlocked = CountWatchedAd(d);
        EXPECT_EQ(unlocked, i == 2);
        seen.push_back(FetchCompletionPercent(d, 0, 0));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_TRUE(d.isUnlocked);
    d.RVsNeededToUnlock = 0;  // a broken record: no division by zero
    EXPECT_EQ(FetchCompletionPercent(d, 0, 0), 0);
}

TEST(ShopRules, LevelAndPlaysProgress) {
    ShopItemData level = Record(ShopItemType::LevelUnlockable);
    level.unlockStartsFromLevel = 5;
    // Level skins open one past unlocksAtLevel, so the span is 9 + 1 - 5 = 5 levels of 20 percent
    // each, and index 6 is one step in.
    level.unlocksAtLevel = 9;  // 5 .. 10 maps onto 0 .. 100
    EXPECT_EQ(FetchCompletionPercent(level, 5, 0), 0);
    EXPECT_EQ(FetchCompletionPercent(level, 6, 0), 20);
    EXPECT_EQ(FetchCompletionPercent(level, 10, 0), 100);
    // Before the start the plain sum would be (2 - 5) * 100 / 5 = -60; it is held at 0.
    EXPECT_EQ(FetchCompletionPercent(level, 2, 0), 0);
    EXPECT_EQ(FetchIncrementPercent(level), 20);
    ShopItemData plays = Record(ShopItemType::PlaysUnlockable);
    plays.unlockStartsFromPlay = 1;
    // The start is counted from 1, so play 1 means zero plays done. The span is 4 plays, 2 of them
    // make 50 percent and each adds 25.
    plays.playsToUnlock = 4;  // 0 .. 4 plays
    EXPECT_EQ(FetchCompletionPercent(plays, 0, 2), 50);
    EXPECT_EQ(FetchIncrementPercent(plays), 25);
    // The start now falls on 4 plays done, the same as the goal. The span of 0 must not be divided
    // by.
    plays.unlockStartsFromPlay = 5;  // an empty span
    EXPECT_EQ(FetchIncrementPercent(plays), 0);
}

TEST(ShopRules, ClickDecisions) {
    struct Case {
        ShopItemType type;
        bool owned;
        int64_t gems;
        bool adBased;
        // -1 means no gem price, which leaves an ad skin on ads; 0 or more gems are then of no
        // interest to it.
        int64_t gemPrice;
        ClickAction action;
    };
    // The 999 gems in the level and plays rows show that those skins cannot be bought, however
    // rich the player is.
    const Case cases[] = {
        {ShopItemType::CurrencyUnlockable, false, 40, false, -1, ClickAction::Buy},  // exactly the price
        {ShopItemType::CurrencyUnlockable, false, 39, false, -1, ClickAction::NotEnoughGems},
        {ShopItemType::CurrencyUnlockable, true, 0, false, -1, ClickAction::Select},
        {ShopItemType::CurrencyUnlockable, false, 999, true, -1, ClickAction::WatchAd},  // hacker skin on ads
        {ShopItemType::RvUnlockable, false, 0, false, -1, ClickAction::WatchAd},
        {ShopItemType::RvUnlockable, false, 2, false, 3, ClickAction::NotEnoughGems},  // sold for 3 gems
        {ShopItemType::RvUnlockable, false, 3, false, 3, ClickAction::Buy},
        {ShopItemType::LevelUnlockable, false, 999, false, -1, ClickAction::Locked},
        {ShopItemType::PlaysUnlockable, false, 999, false, -1, ClickAction::Locked},
    };
    for (const Case& c : cases) {
        ShopItemData d = Record(c.type);
        // Set for ad skins too: the row that buys with 3 gems shows that the separate gem price
        // counts there, not this 40.
        d.unlockCost = 40;
        ShopProgress p;
        p.gems = c.gems;
        // Ownership goes in as its own argument; the record's flag is left at its default in all
        // rows.
        EXPECT_EQ(DecideClick(d, c.owned, p, c.adBased, c.gemPrice), c.action)
            << static_cast<int>(c.type) << " gems " << c.gems;
    }
}

// The swap touches cards 0 and 1 only, card 2 keeps its look. Indices outside 0 to 2 give -1 with
// either setting, so a caller has to check before indexing with the result.
TEST(WeaponSkinLooks, RealisticDefaultSwapsTheStandardCards) {
    EXPECT_EQ(LookIndexForCard(0, false), 0);
    EXPECT_EQ(LookIndexForCard(1, false), 1);
    EXPECT_EQ(LookIndexForCard(0, true), 1);
    EXPECT_EQ(LookIndexForCard(1, true), 0);
    EXPECT_EQ(LookIndexForCard(2, true), 2);
    EXPECT_EQ(LookIndexForCard(3, false), -1);
    EXPECT_EQ(LookIndexForCard(-1, true), -1);
}

}  // namespace
}  // namespace sh::game
