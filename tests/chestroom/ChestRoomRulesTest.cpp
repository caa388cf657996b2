// The chest room's rules: keys into the row, the n-th prize of the shuffled list, the
// magnet/timer swap, and the button's "new" tag.

#include <gtest/gtest.h>

#include "game/chestroom/ChestPrizes.h"
#include "game/chestroom/ChestRoomRules.h"

namespace sh::game::chestroom {
namespace {

TEST(ChestRoomRules, KeyPickupFillsTheRowAndLosesAKeyOnceFull) {
    struct Case {
        int held;
        bool counted;
        int keys;
        bool completes;
    } cases[] = {
        {0, true, 1, false}, {1, true, 2, false}, {2, true, 3, true},
        {3, false, 3, false},  // full: the key is lost, the row stays full
        {-4, true, 1, false},  // a corrupt count reads as none
        {9, false, 3, false},  // ... and an overfull one as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        const KeyPickup p = PickUpKey(c.held);
        EXPECT_EQ(p.counted, c.counted);
        EXPECT_EQ(p.keys, c.keys);
        EXPECT_EQ(p.completesRow, c.completes);
    }
    EXPECT_EQ(ClampKeys(-1), 0);
    EXPECT_EQ(ClampKeys(2), 2);
    EXPECT_EQ(ClampKeys(12), 3);
}

TEST(ChestRoomRules, TheNthChestGetsTheNthEntryAndTheMagnetTurnsToTheTimer) {
    const std::vector<RewardData> list = {
        {RewardType::Gems, 5}, {RewardType::MagnetPowerUp, 2}, {RewardType::Coins, 300}, {RewardType::NoAds, 1}};
    struct Case {
        int opened;
        bool magnetWonLast;
        RewardType type;
        int amount;
    } cases[] = {
        {0, false, RewardType::Gems, 5},
        {1, false, RewardType::MagnetPowerUp, 2},
        {1, true, RewardType::TimerPowerUp, 2},  // the swap keeps the amount
        {2, true, RewardType::Coins, 300},       // only the magnet swaps
        {3, false, RewardType::NoAds, 1},
        {4, false, RewardType::Coins, 0},        // past the list: nothing
        {-1, false, RewardType::Coins, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        const RewardData r = PrizeAt(list, c.opened, c.magnetWonLast);
        EXPECT_EQ(r.rewardType, c.type);
        EXPECT_EQ(r.rewardAmount, c.amount);
    }
}

TEST(ChestRoomRules, ThePowerUpPrizeAlternatesFromOneWinToTheNext) {
    int rotation = 0;
    EXPECT_EQ(BestPrizeType(rotation == 1), RewardType::MagnetPowerUp);
    rotation = RotationAfter(RewardType::MagnetPowerUp, rotation);
    EXPECT_EQ(rotation, 1);
    EXPECT_EQ(BestPrizeType(rotation == 1), RewardType::TimerPowerUp);
    EXPECT_EQ(RotationAfter(RewardType::Coins, rotation), 1);  // other prizes leave it
    rotation = RotationAfter(RewardType::TimerPowerUp, rotation);
    EXPECT_EQ(rotation, 0);
    EXPECT_EQ(BestPrizeType(rotation == 1), RewardType::MagnetPowerUp);
}

TEST(ChestRoomRules, KeysLeftAndTheNewTag) {
    EXPECT_EQ(KeysLeftAfter(0), 3);
    EXPECT_EQ(KeysLeftAfter(1), 2);
    EXPECT_EQ(KeysLeftAfter(3), 0);
    EXPECT_EQ(KeysLeftAfter(5), 0);
    struct Case {
        bool hasKey;
        int frequency, level;
        bool full, shown;
    } cases[] = {
        {true, 3, 6, true, true},   {true, 3, 7, true, false},  // not a key level
        {true, 3, 6, false, false},                            // the key shows instead
        {true, 0, 0, true, false},                             // the chest is off
        {false, 1, 4, true, false},                            // the layout has no key
        {true, -1, 7, true, true},                             // every level
        {true, -2, 4, true, false},                            // a bad frequency offers nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " " << c.level);
        EXPECT_EQ(NewTagShown(c.hasKey, c.frequency, c.level, c.full), c.shown);
    }
}

TEST(ChestRoomRules, BothListsHoldAPrizeForEveryChestAndOnlyGrantableOnes) {
    for (const auto& list : {RewardList(), RewardListIteration()}) {
        EXPECT_GE(list.size(), 9u);
        for (const RewardData& r : list) {
            EXPECT_TRUE(Grantable(r.rewardType)) << RewardTypeName(r.rewardType);
            EXPECT_GT(r.rewardAmount, 0);
        }
    }
    // The power-up list's best prize is a magnet charge, which alternates with the timer.
    int magnets = 0;
    for (const RewardData& r : RewardListIteration()) magnets += r.rewardType == RewardType::MagnetPowerUp;
    EXPECT_EQ(magnets, 1);
    EXPECT_FALSE(Grantable(RewardType::Skin));
    EXPECT_FALSE(Grantable(RewardType::NoAds));
}

}  // namespace
}  // namespace sh::game::chestroom
