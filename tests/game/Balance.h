#pragma once
// Plays one ordinary layout headless with the autoplay bot and default upgrades, from a fresh
// data directory, and reports how it went.

#include <string>

namespace sh::testing {

struct BalanceResult {
    int pattern = 0;
    int levelIndex = 0;
    std::string layout;
    float power = 0;
    int required = 0;
    int maxPower = 0;
    float timer = 0;     // the level timer's length
    double seconds = 0;  // play time until the end of play
    bool timeup = false;
    bool win = false;
    int weaponsLeft = 0;
    int weaponsTotal = 0;
    int holeStep = 0;
};

// `contentRoot` empty: the repository's content.
BalanceResult PlayLayout(int pattern, const std::string& contentRoot = {});

// One markdown table row for the result.
std::string BalanceRow(const BalanceResult& r);
std::string BalanceHeader();

}  // namespace sh::testing
