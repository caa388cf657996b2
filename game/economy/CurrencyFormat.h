#pragma once
// Short texts of currency amounts for counters and reward lists: 999, 1K, 1.23K, 1.99M,
// then B, T and two-letter units (aa, ab, ...). Digits are cut, never rounded up, so a
// counter never shows more than the player owns.

#include <string>

namespace sh::game {

struct CurrencyFormat {
    // Below 1 (negatives and NaN included) gives "0".
    static std::string FormatNumber(double value);
};

}  // namespace sh::game
