// The wheel's rules as plain code: the weighted draw over many spins with a fixed seed, the
// jackpot guarantee, where the disc stops, the layout choice, the daily spin's clock and the
// layouts file.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "game/fortunewheel/PickerWheelChance.h"
#include "game/fortunewheel/WheelConfiguration.h"
#include "game/fortunewheel/WheelRules.h"

namespace sh::game {
namespace {

using namespace wheel;

// Slots get amounts 0, 10, 20 and so on. `out.size()` is read before the push, so it is the index
// of the slot being built, and the default `jackpotAt` of -1 matches no slot.
std::vector<WheelPiece> Pieces(std::initializer_list<float> chances, int jackpotAt = -1) {
    std::vector<WheelPiece> out;
    for (float c : chances) {
        WheelPiece p;
        p.Chance = c;
        p.Amount = static_cast<int>(out.size()) * 10;
        p.IsJackpot = static_cast<int>(out.size()) == jackpotAt;
        out.push_back(p);
    }
    return out;
}

// How often each slot wins over `spins` draws as the spin draws them.
std::vector<double> Shares(std::vector<WheelPiece> pieces, int spins, uint32_t seed) {
    PickerWheelChance chance(seed);
    // This call also writes running totals into the pieces, which is why `Shares` takes its own
    // copy. It has to come before the draws, since they are handed its list of slots with a
    // chance.
    const std::vector<int> nonZero = chance.CalculateWeightsAndIndices(pieces);
    std::vector<double> wins(pieces.size(), 0);
    // The last argument, 0, turns the jackpot guarantee off, so the counts reflect the weights
    // alone.
    for (int i = 0; i < spins; ++i) wins[static_cast<size_t>(DrawSpinPiece(pieces, nonZero, chance, i + 1, 0))] += 1;
    for (double& w : wins) w /= spins;
    return wins;
}

// At 60000 draws the standard deviation of a share is at most about 0.002, so the 0.01 tolerance
// leaves nearly five of them. The fixed seed keeps the outcome the same from run to run.
TEST(WheelDraw, EachSlotWinsByItsShareOfTheWeights) {
    struct Case {
        // The list only refers to its numbers, which live as long as `cases` does. A `Case` copied
        // to somewhere longer-lived would be left pointing at nothing.
        std::initializer_list<float> chances;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{100, 100, 100, 100, 100, 100}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
        {{25, 15, 12, 15, 12, 8, 8, 5}, {0.25, 0.15, 0.12, 0.15, 0.12, 0.08, 0.08, 0.05}},
        // Slots without a chance never win, not even when the draw's point lands on them.
        {{0, 1, 0, 3}, {0, 0.25, 0, 0.75}},
        {{50, 50}, {0.5, 0.5}},
    };
    for (const Case& c : cases) {
        // The chances need not add up to 100. For {0, 1, 0, 3} the total is 4, so the expected
        // shares are 1/4 and 3/4.
        const std::vector<double> shares = Shares(Pieces(c.chances), 60000, 7);
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.expected[i], 0.01) << "slot " << i << " of " << shares.size();
    }
}

TEST(WheelDraw, ARebuildKeepsTheOddsAndTheSameSeedTheSameDraws) {
    std::vector<WheelPiece> pieces = Pieces({100, 100, 100, 100, 100, 100});
    PickerWheelChance a(11), b(11);
    a.CalculateWeightsAndIndices(pieces);
    a.CalculateWeightsAndIndices(pieces);  // rebuilt: the totals start again from 0
    // Six chances of 100 make 600; a total carried over from the first build would give 1200.
    EXPECT_DOUBLE_EQ(a.accumulatedWeight, 600);
    // A piece's `weight` is the running total up to and including it, so the last one equals the
    // whole sum.
    EXPECT_DOUBLE_EQ(pieces.back().weight, 600);
    b.CalculateWeightsAndIndices(pieces);
    // `a` was built twice and `b` once, so equal draws also show that building uses up no random
    // numbers.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(a.GetRandomPieceIndex(pieces), b.GetRandomPieceIndex(pieces));
}

TEST(WheelDraw, EveryChanceZeroIsReportedAndAlwaysYieldsTheFirstSlot) {
    std::vector<WheelPiece> pieces = Pieces({0, 0, 0});
    PickerWheelChance chance(3);
    // The capture has to exist before the weights are built, because the message is logged during
    // that call.
    LogCapture log;
    const std::vector<int> nonZero = chance.CalculateWeightsAndIndices(pieces);
    EXPECT_TRUE(nonZero.empty());
    EXPECT_TRUE(log.Contains("You can't set all pieces chance to zero"));
    // With an empty list there is nothing to draw from, so slot 0 is the fixed fallback rather
    // than a chance result.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawSpinPiece(pieces, nonZero, chance, i + 1, 0), 0);
}

TEST(WheelDraw, TheGuaranteedSpinLandsOnTheFirstJackpot) {
    struct Case {
        int guaranteeOn;
        int spinNumber;
        int jackpotAt;  // -1: the layout has none
        bool forced;
    };
    const Case cases[] = {
        {3, 3, 5, true}, {3, 2, 5, false}, {3, 4, 5, false}, {1, 1, 2, true},
        {0, 1, 5, false},  // 0: no spin is forced
        {3, 3, -1, false},
    };
    for (const Case& c : cases) {
        // The jackpot has no chance of its own: only the guarantee can bring it.
        std::vector<WheelPiece> pieces = Pieces({10, 10, 10, 10, 10, 10});
        // Without this check, -1 cast to `size_t` would index far outside the vector.
        if (c.jackpotAt >= 0) {
            pieces[static_cast<size_t>(c.jackpotAt)].IsJackpot = true;
            pieces[static_cast<size_t>(c.jackpotAt)].Chance = 0;
            pieces[5].IsJackpot = true;  // a second jackpot further on is not the one
        }
        PickerWheelChance chance(5);
        const std::vector<int> nonZero = chance.CalculateWeightsAndIndices(pieces);
        int landed = 0;
        // The spin number stays the same for all 40 draws, so a forced case must hit the jackpot
        // 40 times and an unforced one not at all.
        for (int i = 0; i < 40; ++i)
            landed += DrawSpinPiece(pieces, nonZero, chance, c.spinNumber, c.guaranteeOn) == c.jackpotAt;
        EXPECT_EQ(landed, c.forced ? 40 : 0) << "guarantee " << c.guaranteeOn << ", spin " << c.spinNumber;
    }
}

TEST(WheelSpin, TheDiscStopsWithTheDrawnSlotUnderThePointer) {
    for (int n = kPiecesMin; n <= kPiecesMax; ++n) {
        const float pieceAngle = 360.0f / static_cast<float>(n);
        for (int k = 0; k < n; ++k)
            for (double u : {0.0, 0.25, 0.5, 0.999, 1.0}) {
                // The third argument is the number of whole turns. An offset towards the near side
                // can leave slot 0 slightly short of all eight, hence the looser bound of seven
                // below.
                const float z = SpinTargetZ(k, n, 8, u);
                EXPECT_EQ(PieceUnderPointer(z, n), k) << n << " slots, slot " << k << ", u " << u;
                // Off the slot's centre by at most 0.75 of half a slot.
                const float slots = z / pieceAngle;
                EXPECT_LE(std::fabs(slots - std::round(slots)), 0.375f + 1e-4f);
                // Clockwise, at least seven whole turns.
                EXPECT_LT(z, -7 * 360.0f);
            }
    }
    // The two ends of the offset are the two sides of the slot.
    EXPECT_NEAR(SpinTargetZ(0, 8, 8, 0.0), -(8 * 360.0f + 16.875f), 1e-3f);
    // Eight slots are 45 degrees each; half of that is 22.5, and 0.75 of the half is 16.875.
    EXPECT_NEAR(SpinTargetZ(0, 8, 8, 1.0), -(8 * 360.0f - 16.875f), 1e-3f);
}

TEST(WheelLayout, TheIterationPicksTheLayout) {
    struct Case {
        int iteration;
        bool noAds;
        int index;
    };
    // Iterations 1 and 2 share a layout: 1 normally, 2 with no ads. In the other rows the index is
    // the iteration itself, whatever the flag.
    const Case cases[] = {{0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 2},
                          {2, false, 1}, {2, true, 2}, {3, true, 3},  {7, false, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GetConfigurationIndex(c.iteration, c.noAds), c.index) << c.iteration << " " << c.noAds;

    LogCapture log;
    // An index past the end becomes the last layout, here 3 of 0 to 3, and a negative one becomes
    // the first.
    EXPECT_EQ(ResolveConfigurationIndex(7, 4), 3);
    EXPECT_TRUE(log.Contains("Configuration index is 7, but there are only 4 configurations assigned."));
    EXPECT_EQ(ResolveConfigurationIndex(-2, 4), 0);
    EXPECT_EQ(ResolveConfigurationIndex(2, 4), 2);
    EXPECT_EQ(AnalyticsName(2), "FortuneWheel_2");
}

TEST(WheelLayout, PieceSizesAndTheSuperSlot) {
    // The first size belongs to 12 pieces and the second to 2. Counts above 12 keep the 12-piece
    // size.
    EXPECT_EQ(PieceSize(2, {81, 146}, {144, 213}), Vec2(144, 213));
    EXPECT_EQ(PieceSize(12, {81, 146}, {144, 213}), Vec2(81, 146));
    EXPECT_EQ(PieceSize(20, {81, 146}, {144, 213}), Vec2(81, 146));
    // Seven lies halfway between 2 and 12, so each side is the mean: (80 + 140) / 2 = 110 and (140
    // + 200) / 2 = 170.
    EXPECT_EQ(PieceSize(7, {80, 140}, {140, 200}), Vec2(110, 170));
    struct Case {
        bool magnet, timer;
        double coin;
        bool isMagnet;
    };
    // When the flags differ, the slot goes to the one whose flag is false. When they agree the
    // coin decides, and a value below one half means the magnet.
    const Case cases[] = {{false, true, 0.9, true}, {true, false, 0.1, false}, {true, true, 0.1, true},
                          {true, true, 0.9, false}, {false, false, 0.4, true}, {false, false, 0.6, false}};
    for (const Case& c : cases) EXPECT_EQ(SuperSlotIsMagnet(c.magnet, c.timer, c.coin), c.isMagnet);
}

TEST(WheelDailySpin, ComesBackAfterAWholeDayAndNeverWaitsLongerThanOne) {
    const int64_t t = 1798794000000;  // 2027-01-01T09:00:00Z
    struct Case {
        int64_t last, now;
        bool due;
        int64_t usable, remaining;
    };
    const Case cases[] = {
        {0, t, true, 0, 0},                                          // never spun
        {t, t + kDayMs - 1000, false, t, 1000},                      // a second short
        {t, t + kDayMs, true, t, 0},                                 // exactly a day
        {t, t - 3600000, false, t - 3600000, kDayMs},                // the clock set back an hour
        {t, t - 365 * kDayMs, false, t - 365 * kDayMs, kDayMs},      // ... or a year
    };
    for (const Case& c : cases) {
        bool corrected = false;
        // A last spin later than `now` is replaced by `now`. Counting from the stored time instead
        // would make the year-back case wait 366 days.
        const int64_t usable = UsableLastDailySpin(c.last, c.now, corrected);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(corrected, c.last > c.now);
        EXPECT_EQ(DailySpinDue(usable, c.now), c.due);
        EXPECT_EQ(RemainingMs(usable, c.now), c.remaining);
    }
    // A full day reads as 24 hours and does not wrap to 00.
    EXPECT_EQ(CountdownText("NEXT SPIN IN", kDayMs), "NEXT SPIN IN\n24h:00m:00s");
    // The leftover 999 ms are dropped, not rounded up to the next second.
    EXPECT_EQ(CountdownText("NEXT SPIN IN", (7 * 3600 + 5 * 60 + 9) * 1000 + 999), "NEXT SPIN IN\n07h:05m:09s");
    EXPECT_EQ(CountdownText("X", -5), "X\n00h:00m:00s");
}

TEST(WheelDailySpin, OlderTickCountTexts) {
    EXPECT_EQ(TicksTextToUnixMs("621355968000000000"), 0);
    // Subtracting the epoch's tick count from the line above leaves 17040672000000000, and at
    // 10000 ticks per millisecond that is the expected value.
    EXPECT_EQ(TicksTextToUnixMs("638396640000000000"), 1704067200000);  // 2024-01-01T00:00:00Z
    // The 20-digit text overflows 64 bits. The last one is the largest signed 64-bit value, so it
    // fits but must still be refused. A refusal is an empty result, distinct from the valid time
    // 0.
    for (const char* bad : {"", "12a", "-5", "99999999999999999999", "9223372036854775807"})
        EXPECT_FALSE(TicksTextToUnixMs(bad).has_value()) << bad;
}

TEST(WheelEvents, NamesAsAnalyticsReadThem) {
    EXPECT_EQ(OpenedEvent("FortuneWheel_0", 7, 2), "FortuneWheel_0:Opened:Level_7:Attempt_2");
    EXPECT_EQ(ClosedEvent("FortuneWheel_1", 3, 1), "FortuneWheel_1:Closed:Level_3:Attempt_1");
    // The event text is not the enum's name: `Daily` is reported as `FreeSpin`.
    EXPECT_EQ(SpinEvent("FortuneWheel_0", SpinSources::Daily, 4, 1), "FortuneWheel_0:FreeSpin:Level_4:Attempt_1");
    EXPECT_EQ(SpinEvent("FortuneWheel_0", SpinSources::RV, 4, 1), "FortuneWheel_0:RVSpin:Level_4:Attempt_1");
    EXPECT_EQ(SpinEvent("FortuneWheel_2", SpinSources::LevelComplete, 9, 3),
              "FortuneWheel_2:LevelCompleteSpin:Level_9:Attempt_3");
    EXPECT_EQ(PrizeEvent("FortuneWheel_0", RewardType::SuperTimerPowerUp, 2, 5, 1),
              "FortuneWheel_0:Prize_SuperTimerPowerUp:Amount_2:Level_5:Attempt_1");
    // Saved sources are plain numbers from 0 to 2, so renumbering the enum would change what
    // existing saves mean.
    EXPECT_FALSE(SpinSourceFromSaved(3).has_value());
    EXPECT_FALSE(SpinSourceFromSaved(-1).has_value());
    EXPECT_EQ(SpinSourceFromSaved(2), SpinSources::LevelComplete);
}

TEST(WheelLayoutsFile, BadLayoutsAreReplacedAndBadSlotsLeftOut) {
    LogCapture log;
    // The four entries are a usable layout with some bad slots, one with too few pieces, one that
    // is no object, and one with 13 pieces, a single piece over the limit.
    const auto configs = ParseWheelConfigurations(R"({"configurations": [
        {"background": "gold", "pieces": [
            {"type": "Coins", "amount": 50, "chance": 3},
            {"type": "Bananas", "amount": 5},
            {"type": "Gems", "amount": -4, "chance": -1},
            {"type": "NoAds", "jackpot": true}]},
        {"pieces": [{"type": "Coins", "amount": 1}]},
        7,
        {"pieces": [{"type":"Coins"},{"type":"Coins"},{"type":"Coins"},{"type":"Coins"},{"type":"Coins"},
                    {"type":"Coins"},{"type":"Coins"},{"type":"Coins"},{"type":"Coins"},{"type":"Coins"},
                    {"type":"Coins"},{"type":"Coins"},{"type":"Coins"}]}
    ]})", "test");
    ASSERT_EQ(configs.size(), 4u);
    const WheelConfiguration& first = configs[0];
    EXPECT_EQ(first.background, "gold");
    ASSERT_EQ(first.data.size(), 3u);  // the unknown kind is left out
    EXPECT_EQ(first.data[0].Amount, 50);
    EXPECT_FLOAT_EQ(first.data[0].Chance, 3);
    // Dropping the unknown slot moves the later ones up, so Gems is now at index 1. Its negative
    // amount and chance are both raised to 0.
    EXPECT_EQ(first.data[1].rewardType, RewardType::Gems);
    EXPECT_EQ(first.data[1].Amount, 0);
    EXPECT_FLOAT_EQ(first.data[1].Chance, 0);
    EXPECT_TRUE(first.data[2].IsJackpot);
    EXPECT_FLOAT_EQ(first.data[2].Chance, 100);  // the default weight
    // The slot names no icon, so this one is filled in from its type.
    EXPECT_EQ(first.data[2].Icon, "noads");
    EXPECT_TRUE(log.Contains("unknown type \"Bananas\""));
    const size_t builtIn = BuiltInWheelConfiguration().data.size();
    // A bad layout is replaced in place and not removed, so the layouts after it keep their
    // indices.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(configs[i].data.size(), builtIn) << i;
    EXPECT_TRUE(log.Contains("[PickerWheel] WheelConfiguration at index 1 must have between 2 and 12 pieces."));
    EXPECT_TRUE(log.Contains("[PickerWheel] Please assign WheelConfiguration at index 2."));
    EXPECT_TRUE(log.Contains("[PickerWheel] WheelConfiguration at index 3 must have between 2 and 12 pieces."));

    // Empty text, broken JSON, a wrong root and an empty list all end in one built-in layout, so
    // callers have a wheel to show.
    for (const char* text : {"", "{", "[]", R"({"configurations": []})"}) {
        const auto fallback = ParseWheelConfigurations(text, "bad");
        ASSERT_EQ(fallback.size(), 1u) << text;
        EXPECT_EQ(fallback[0].data.size(), builtIn);
    }
}

}  // namespace
}  // namespace sh::game
