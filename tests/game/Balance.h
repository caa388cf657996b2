#pragma once
// Plays one ordinary layout headless with the autoplay bot and default upgrades, from a fresh
// data directory, and reports how it went.

#include <string>
#include <vector>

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
    double winSeconds = -1;  // play time until the power first reached the requirement (-1: never)
    float powerAtMargin = 0;  // power gathered with the win margin still left on the timer
    bool timeup = false;
    bool win = false;
    int weaponsLeft = 0;
    int weaponsTotal = 0;
    int holeStep = 0;
};

// A folder of ordinary layouts and the remote switch that makes the game serve it (none for
// the default folder).
struct LayoutSource {
    std::string folder;
    std::string remoteSwitch;
};
// Every folder of ordinary layouts the game can serve.
std::vector<LayoutSource> LayoutSources();
// How many layouts ("Level_<n>") the folder holds in the repository's content.
int LayoutCount(const std::string& folder);

// `contentRoot` empty: the repository's content; `source` empty: the default folder.
BalanceResult PlayLayout(int pattern, const std::string& contentRoot = {}, const LayoutSource& source = {});
// The time a win must leave on the timer: a tenth of it, at least three seconds.
double WinMargin(double timer);

// One markdown table row for the result.
std::string BalanceRow(const BalanceResult& r);
std::string BalanceHeader();

}  // namespace sh::testing
