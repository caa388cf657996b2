// Every ordinary layout up to pattern 20 can be won by the autoplay bot with the default
// upgrades within the default timer.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/Balance.h"

namespace sh::testing {
namespace {

class BalanceTest : public ::testing::TestWithParam<int> {};

TEST_P(BalanceTest, BotWinsWithinTheTimer) {
    Log::SetStderrLevel(LogLevel::Error);
    const BalanceResult r = PlayLayout(GetParam());
    EXPECT_TRUE(r.win) << BalanceRow(r);
    EXPECT_GT(r.weaponsTotal, 0) << BalanceRow(r);
    EXPECT_LE(r.seconds, r.timer + 0.1) << BalanceRow(r);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BalanceTest, ::testing::Range(0, 21));

}  // namespace
}  // namespace sh::testing
