/*
 * Checks the text CurrencyFormat::FormatNumber gives for a double. A table of value and text pairs
 * runs as one parameterised test per row, and infinity has a test apart, since it has to give some
 * text but no particular one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/economy/CurrencyFormat.h"

using sh::game::CurrencyFormat;

namespace {

struct FormatCase {
    double value;
    const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesShortText) {
    EXPECT_EQ(CurrencyFormat::FormatNumber(GetParam().value), GetParam().text) << GetParam().value;
}

// A unit is 1000 times the one before, and aa starts at 1e15, so 1e18 is ab and the largest
// int64_t, about 9.22e18, reads 9.22ab. The second letter runs to z before the first moves on: az,
// then ba at 1e93.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(
        // Below 1, negatives and NaN.
        FormatCase{0.5, "0"}, FormatCase{0, "0"}, FormatCase{-1, "0"}, FormatCase{-4100, "0"},
        FormatCase{std::nan(""), "0"},
        // Whole numbers are cut, not rounded.
        FormatCase{1, "1"}, FormatCase{1.99, "1"}, FormatCase{999, "999"}, FormatCase{999.9, "999"},
        // Unit boundaries and two cut decimals without trailing zeros.
        FormatCase{1000, "1K"}, FormatCase{1234, "1.23K"}, FormatCase{4100, "4.1K"},
        FormatCase{4010, "4.01K"}, FormatCase{999999, "999.99K"}, FormatCase{1000000, "1M"},
        FormatCase{1999999, "1.99M"}, FormatCase{2500000000.0, "2.5B"}, FormatCase{1e12, "1T"},
        FormatCase{999999999999999.0, "999.99T"},
        // Past T: two lower-case letters.
        FormatCase{1e15, "1aa"}, FormatCase{1.5e18, "1.5ab"},
        FormatCase{static_cast<double>(std::numeric_limits<int64_t>::max()), "9.22ab"},
        FormatCase{1e90, "999.99ay"}, FormatCase{1.25e90, "1.25az"}, FormatCase{1e93, "1ba"}));

TEST(FormatNumber, InfinityDoesNotBreak) {
    EXPECT_FALSE(CurrencyFormat::FormatNumber(std::numeric_limits<double>::infinity()).empty());
}

}  // namespace
