#include "game/economy/CurrencyFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace sh::game {

namespace {

// The unit of 1000^k.
std::string UnitFor(size_t k) {
    static const char* const kNamed[] = {"", "K", "M", "B", "T"};
    if (k < 5) return kNamed[k];
    size_t n = k - 5;
    return {static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

}  // namespace

std::string CurrencyFormat::FormatNumber(double value) {
    if (!(value >= 1)) return "0";  // NaN fails every comparison
    if (std::isinf(value)) value = std::numeric_limits<double>::max();

    // The whole part as exact decimal digits; cutting digits from this string is integer
    // arithmetic, so 4100 reads 4.1K where a division in floating point can give 4.09K.
    char digits[400];
    int len = std::snprintf(digits, sizeof digits, "%.0f", std::floor(value));
    if (len <= 0 || len >= static_cast<int>(sizeof digits)) return "0";

    size_t n = static_cast<size_t>(len);
    size_t k = (n - 1) / 3;
    size_t whole = n - 3 * k;
    std::string out(digits, whole);
    if (k > 0) {
        std::string decimals(digits + whole, 2);
        while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
        if (!decimals.empty()) out += "." + decimals;
    }
    return out + UnitFor(k);
}

}  // namespace sh::game
